// quorrin-cli built without the network: --tokenizer external is refused with a message and
// nothing is written; the internal tokenizer works as always.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"
#include "core/txt_file.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using testutil::TScratchFolder;
using testutil::WriteBytes;

TEST(NoNetwork, TheExternalTokenizerIsRefusedAndNothingIsWritten) {
  TScratchFolder dir;
  WriteBytes(dir / "prog.txt", BuildTXT({u"  10 PRINT 1"}));
  for (const char* command : {"convert", "renumber"}) {
    std::vector<std::string> args = {command, dir / "prog.txt"};
    if (std::string(command) == "renumber") args.push_back("-o");
    args.insert(args.end(), {dir / "prog.bas", "--tokenizer", "external"});
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run(args, out, err), 2) << command;
    EXPECT_EQ(err.str(),
              "--tokenizer external: this quorrin-cli was built without the network; use the "
              "internal tokenizer\n")
        << command;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prog.bas")) << command;
  }
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run({"convert", dir / "prog.txt", dir / "prog.bas"}, out, err), 0) << err.str();
}

}  // namespace
}  // namespace quorrin
