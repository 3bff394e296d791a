#pragma once
// What the window tests share: one QApplication on the offscreen platform with scripted prompts
// and a settings folder of its own, a scratch folder, and small program files built with the
// core's own writers.

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/program_image.h"

namespace quorrin::test {

// Creates the application on first use. Prompts are scripted from then on.
void EnsureApp();

// A folder that lives as long as the object.
class TScratch {
 public:
  TScratch();
  QString Path(const QString& name) const;
  std::string PathU8(const QString& name) const { return Path(name).toStdString(); }

 private:
  QTemporaryDir dir_;
};

// One program line of an image: number and body text (ASCII, tokens as raw bytes).
TImage ImageOf(const std::vector<std::pair<std::uint16_t, std::string>>& lines);

std::vector<std::uint8_t> ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quorrin::test

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
