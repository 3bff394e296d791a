// The window with the external tokenizer, on the offscreen platform, against a real HTTPS service
// on 127.0.0.1: choosing "External" warns once; a renumbered .TXT saved to .BAS is the file the
// internal tokenizer writes; a line the service cannot take is named and gets the caret; the
// window stays alive while the lines are searched.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/elided_label.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "core/encode.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "net/messages.h"
#include "support/main_form_fixture.h"
#include "support/scoped_env.h"
#include "support/tls_test_server.h"
#include "support/window_app.h"
#include "support/window_test.h"
#include "velmora/environment_funcs.h"

namespace quorrin {
namespace {

// The service: our internal tokenizer over the received lines; it drops the connection on any
// text holding "STOP".
void Serve(const httplib::Request& req, httplib::Response& res) {
  if (req.body.find("STOP") != std::string::npos) {
    res.set_content_provider(100, "text/plain",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  TListing lines;
  std::size_t start = 0;
  while (start < req.body.size()) {
    std::size_t end = req.body.find("\r\n", start);
    if (end == std::string::npos) end = req.body.size();
    lines.push_back(AnsiToUtf16(std::string_view(req.body).substr(start, end - start)));
    start = end + 2;
  }
  const TImage image = ENCODE(lines);
  const auto file = BuildBAS(image, {1, 0}, TProgramInfo::ForImage(image.size()), false);
  res.set_content(std::string(file.begin(), file.end()), "application/octet-stream");
}

class TokenizerWindowTest : public testutil::MainFormTest {
 public:
  void SetUp() override {
    server_->Post("/txt2bas", [this](const httplib::Request& req, httplib::Response& res) {
      if (failSlowly_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        res.status = 500;
        return;
      }
      Serve(req, res);
    });
    server_.Start();
    MainFormTest::SetUp();
  }
  void WriteText(const QString& name, const std::string& text) {
    testutil::WriteBytes(Path(name), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  QString Warning() const {
    return QString::fromStdString(msg::ExternalTokenizerWarning("External", "Internal"));
  }

  std::atomic<bool> failSlowly_{false};  // every request fails after a moment
  testutil::TTlsCertificate cert_;
  testutil::TTestServer<httplib::SSLServer> server_{cert_.CertFile().c_str(),
                                                    cert_.KeyFile().c_str()};
  testutil::TScopedEnv url_{"QUORRIN_TOKENIZER_URL", server_.Url()};
  testutil::TScopedEnv caFile_{"QUORRIN_CA_FILE", cert_.CertFile()};
  testutil::TScopedEnv runtime_{"XDG_RUNTIME_DIR", scratch.Path()};  // the diagnostic logs
};

TEST_F(TokenizerWindowTest, RenumberedListingSavedByTheServiceEqualsTheInternalTokenizersFile) {
  WriteText("prog.txt", "  5 PRINT \"caf\xC3\xA9\"\r\n  7 GO TO 5\r\n  9 GO SUB 7\r\n");
  Load("prog.txt");
  Click("ExternalTokenizer");
  Click("InternalTokenizer");
  Click("ExternalTokenizer");  // the warning comes once per run
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Kind, TPromptKind::Information);
  EXPECT_EQ(PromptsShown()[0].Text, Warning());

  ClearPromptsShown();
  Target("external.bas");
  Click("RenumBtn");
  Click("SaveBtn");
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Text.toStdString(), msg::SavedTo(scratch / "external.bas"));

  Click("InternalTokenizer");
  Target("internal.bas");
  Click("RenumBtn");
  Click("SaveBtn");
  const std::vector<std::uint8_t> internal = testutil::ReadBytes(Path("internal.bas"));
  ASSERT_GT(internal.size(), 128u);
  EXPECT_EQ(testutil::ReadBytes(Path("external.bas")), internal);
}

TEST_F(TokenizerWindowTest, LineTheServiceCannotTakeIsNamedAndGetsTheCaret) {
  std::string text;
  for (int i = 1; i <= 25; ++i) {
    text += std::to_string(i * 10) + (i == 17 ? " STOP" : " PRINT " + std::to_string(i)) + "\r\n";
  }
  WriteText("long.txt", text);
  Load("long.txt");
  Click("ExternalTokenizer");
  Target("long.bas");
  Click("RenumBtn");
  ClearPromptsShown();
  Click("SaveBtn");

  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Kind, TPromptKind::Error);
  EXPECT_EQ(PromptsShown()[0].Text,
            QStringLiteral("Some lines couldn't to tokenized:\r\n0170 STOP\r\n"));
  EXPECT_FALSE(QFileInfo::exists(Path("long.bas")));
  EXPECT_TRUE(Find("ErrLbl")->isHidden());

  auto* post = Find<QPlainTextEdit>("PostText");
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find("PostSheet"));
  const QTextCursor caret = post->textCursor();
  const QString line = caret.block().text();
  EXPECT_EQ(line.trimmed(), QStringLiteral("170 STOP"));
  EXPECT_EQ(caret.positionInBlock(), line.indexOf(QStringLiteral("STOP")));
  EXPECT_TRUE(post->hasFocus());
}

// While the service is asked block by block and line by line, the window stays alive: a timer
// keeps firing (events are handled), the cursor shows that it is busy, and the progress note
// stays in the error label until the search is over. Then the cursor is back, the note gone, and
// the whole Save has left one log.
TEST_F(TokenizerWindowTest, WindowStaysAliveWhileTheLinesAreSearched) {
  std::string text;
  for (int i = 1; i <= 12; ++i)
    text += std::to_string(i * 10) + " PRINT " + std::to_string(i) + "\r\n";
  WriteText("slow.txt", text);
  Load("slow.txt");
  Click("ExternalTokenizer");
  Target("slow.bas");
  Click("RenumBtn");
  ClearPromptsShown();
  failSlowly_ = true;

  const QString note = QString::fromStdString(msg::LocatingOffendingLines());
  auto* label = Find<TElidedLabel>("ErrLbl");
  struct TSample {
    bool Busy;
    bool Note;
  };
  std::vector<TSample> samples;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    samples.push_back({cursor && cursor->shape() == Qt::WaitCursor,
                       label->isVisible() && label->FullText() == note});
  });
  timer.start();
  Click("SaveBtn");  // 1 + 2 + 12 requests of 40 ms each
  timer.stop();

  ASSERT_GE(samples.size(), 10u);
  std::size_t firstNote = samples.size();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(samples[i].Busy) << i;
    if (samples[i].Note && firstNote == samples.size()) firstNote = i;
    if (i > firstNote) {
      EXPECT_TRUE(samples[i].Note) << i;
    }
  }
  EXPECT_LT(firstNote, samples.size() / 2);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(label->isHidden());
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_TRUE(
      PromptsShown()[0].Text.startsWith(QStringLiteral("Some lines couldn't to tokenized:")));
  const std::filesystem::path logs = scratch / velmora::ProgramName();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs), {}), 1);
  EXPECT_FALSE(QFileInfo::exists(Path("slow.bas")));
}

}  // namespace
}  // namespace quorrin
