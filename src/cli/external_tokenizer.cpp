// --tokenizer external: the web service, through the network module of quorrin-cli
// (network_module.h), loaded here the first time a command needs it. A build without the
// network (QUORRIN_WITH_NETWORK=OFF) has no module and takes external_tokenizer_none.cpp instead.

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/network_module.h"
#include "core/errors.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/system.h"

namespace quorrin::cli {

namespace {

// The module's file, relative to the folder of quorrin-cli and without its suffix: the same
// place in the build tree and under the installation prefix ("../lib/quorrin/...").
constexpr const char* kModulePath = QUORRIN_NETWORK_MODULE;

const TNetworkModule& NetworkModule() {
  static const TNetworkModule* loaded = nullptr;
  if (loaded != nullptr) return *loaded;

  const std::string executable = platform::ExecutablePath();
  const std::string path =
      platform::Utf8Of((platform::PathOf(executable).parent_path() /
                        platform::PathOf(kModulePath + std::string(platform::ModuleSuffix())))
                           .lexically_normal());
  std::string error;
  const auto entry = reinterpret_cast<TNetworkModuleEntry>(
      platform::LoadModuleFunction(path, kNetworkModuleEntry, error));
  if (entry == nullptr) throw EFailure(msg::NetworkModuleNotLoaded(error));
  const TNetworkModule* module = entry();
  if (module == nullptr || module->Interface != kNetworkInterface || module->Version == nullptr ||
      std::string(module->Version) != QUORRIN_VERSION || module->ExternalTokenizer == nullptr) {
    throw EFailure(
        msg::NetworkModuleNotLoaded(msg::NetworkModuleOfOtherBuild(path, QUORRIN_VERSION)));
  }
  loaded = module;
  return *loaded;
}

}  // namespace

TExternalTokenizer ExternalTokenizer(const std::string& url, std::ostream& err,
                                     const TListing& editorLines) {
  return NetworkModule().ExternalTokenizer(url, err, editorLines);
}

}  // namespace quorrin::cli
