#pragma once
// The one application of a window test program: made on first use on the offscreen platform,
// with scripted prompts and a settings folder of its own. Files named as the window names them,
// and texts that a failure prints as text.

#include <QString>
#include <cstdint>
#include <ostream>
#include <vector>

namespace quorrin::testutil {

// Creates the application on first use. Prompts are scripted from then on.
void EnsureApp();

std::vector<std::uint8_t> ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quorrin::testutil

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
