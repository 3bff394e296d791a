/*
 * Builds the JSON reader's messages as plain strings, pasting the names and kinds that callers
 * pass in as they are, with no escaping.
 */
#include "orvalis/messages.h"

namespace quorrin::msg {

std::string InvalidJSONString() {
  return "Invalid JSON String";
}
std::string InvalidJSONIn(const std::string& streamKind) {
  return "Invalid JSON in " + streamKind;
}
// For name "id" and array "items" this gives: Cannot extract simple element "id" from array
// "items".
std::string CannotExtractSimpleElement(const std::string& name, const std::string& arrayName) {
  return "Cannot extract simple element \"" + name + "\" from array \"" + arrayName + "\"";
}
std::string JSONNotReadable() {
  return "JSON instance is not readable!";
}
std::string JSONValueNotText(const std::string& kind) {
  return "Invalid conversion of a JSON " + kind + " to text";
}
std::string JSONValueNotNumber(const std::string& kind) {
  return "Invalid conversion of a JSON " + kind + " to a number";
}

}  // namespace quorrin::msg
