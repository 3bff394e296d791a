#pragma once
// The messages of the JSON reader, word for word as the user reads them.

#include <string>

namespace quorrin::msg {

std::string InvalidJSONString();
std::string InvalidJSONIn(const std::string& streamKind);
std::string CannotExtractSimpleElement(const std::string& name, const std::string& arrayName);
std::string JSONNotReadable();
std::string JSONValueNotText(const std::string& kind);
std::string JSONValueNotNumber(const std::string& kind);

}  // namespace quorrin::msg
