// The window with the external tokenizer, on the offscreen platform, against a real HTTPS service
// on 127.0.0.1: choosing "External" warns once; a renumbered .TXT saved to .BAS is the file the
// internal tokenizer writes; a line the service cannot take is named and gets the caret.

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
#include <memory>

#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "app_test_support.h"
#include "core/encode.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "net/tls_test_server.h"
#include "window_settings.h"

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

class TokenizerWindowTest : public ::testing::Test {
 public:
  void SetUp() override {
    server_->Post("/txt2bas", Serve);
    server_.Start();
    ::setenv("QUORRIN_TOKENIZER_URL", server_.Url().c_str(), 1);
    ::setenv("QUORRIN_CA_FILE", cert_.CertFile().c_str(), 1);
    ::setenv("TMPDIR", scratch.PathU8(QString()).c_str(), 1);  // the diagnostic logs
    test::EnsureApp();
    test::ForgetWindowSettings();
    ScriptPrompts(true);
    form = std::make_unique<TMainForm>();
    select = std::make_unique<TSelectForm>(form.get());
    form->SetSelectForm(select.get());
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    select.reset();
    form.reset();
    ::unsetenv("QUORRIN_TOKENIZER_URL");
    ::unsetenv("QUORRIN_CA_FILE");
    ::unsetenv("TMPDIR");
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
  void Load(const QString& fileName) {
    Find<QComboBox>("SourceFile")->setEditText(scratch.Path(fileName));
    Click("LoadBtn");
  }
  void Target(const QString& fileName) {
    Find<QLineEdit>("TargetFile")->setText(scratch.Path(fileName));
  }
  void WriteText(const QString& name, const std::string& text) {
    test::WriteBytes(scratch.Path(name), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  QString Warning() const {
    return QString::fromStdString(msg::ExternalTokenizerWarning("External", "Internal"));
  }

  testutil::TTlsCertificate cert_;
  testutil::TTestServer<httplib::SSLServer> server_{cert_.CertFile().c_str(),
                                                    cert_.KeyFile().c_str()};
  test::TScratch scratch;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TSelectForm> select;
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
  EXPECT_EQ(PromptsShown()[0].Text.toStdString(), msg::SavedTo(scratch.PathU8("external.bas")));

  Click("InternalTokenizer");
  Target("internal.bas");
  Click("RenumBtn");
  Click("SaveBtn");
  const std::vector<std::uint8_t> internal = test::ReadBytes(scratch.Path("internal.bas"));
  ASSERT_GT(internal.size(), 128u);
  EXPECT_EQ(test::ReadBytes(scratch.Path("external.bas")), internal);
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
  EXPECT_FALSE(QFileInfo::exists(scratch.Path("long.bas")));
  EXPECT_TRUE(Find("ErrLbl")->isHidden());

  auto* post = Find<QPlainTextEdit>("PostText");
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find("PostSheet"));
  const QTextCursor caret = post->textCursor();
  const QString line = caret.block().text();
  EXPECT_EQ(line.trimmed(), QStringLiteral("170 STOP"));
  EXPECT_EQ(caret.positionInBlock(), line.indexOf(QStringLiteral("STOP")));
  EXPECT_TRUE(post->hasFocus());
}

}  // namespace
}  // namespace quorrin
