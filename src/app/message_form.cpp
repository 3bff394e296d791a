/*
 * Builds the question window that Ask shows, by hand rather than from a layout.
 * CreateMessageDialog measures the dialog font's average character, turns dialog units into pixels
 * with Scaled, and wraps the prompt to a width limit. It then places the icon, the label and a
 * centred row of equal-width buttons at fixed positions, and centres the window over the active or
 * main window. Each button keeps its index in the "index" property. ButtonClicked turns a press
 * into accept or reject, and AskResult turns the closed window back into a button index.
 */
#include "app/message_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace quorrin {

namespace {

constexpr int kIconSize = 32;
const QString kDividerLine = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");

// Rounds numerator * unit / denominator to the nearest integer. With an average width of 7,
// Scaled(8, 7, 4) is 14 and Scaled(50, 7, 4) is 88, since 87.5 rounds away from zero.
int Scaled(int numerator, int unit, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(numerator) * unit / denominator));
}

// Custom has no standard pixmap and falls through to SP_CustomBase; CreateMessageDialog asks for
// no icon in that case.
QStyle::StandardPixmap IconPixmap(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::Warning:
      return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error:
      return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information:
      return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::Confirmation:
      return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::Custom:
      break;
  }
  return QStyle::SP_CustomBase;
}

// The window the dialog is centred over: the active one, else the main window, else none.
QWidget* CentreOver() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  // With no active window, the first visible top-level widget named "MainForm" is used.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == QLatin1String("MainForm")) return top;
  return nullptr;
}

}  // namespace

// The font of the QMessageBox class makes the measured sizes match those of the standard boxes.
TMessageForm::TMessageForm(QWidget* parent) : QDialog(parent) {
  setFont(QApplication::font("QMessageBox"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

// The index was stored when the button was built. The cancel button rejects without setting
// ClickedBtn, so AskResult falls back to CancelIndex, just as it does for Escape.
void TMessageForm::ButtonClicked(QPushButton* button) {
  const auto index = button->property("index").toInt();
  if (index == CancelIndex) {
    reject();
    return;
  }
  ClickedBtn = button;
  accept();
}

QString TMessageForm::GetFormText() const {
  QString captions;
  for (const QPushButton* button : Buttons)
    captions += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
  const QString lineBreak = QStringLiteral("\r\n");
  return kDividerLine + windowTitle() + lineBreak + kDividerLine + Message->text() + lineBreak +
         kDividerLine + captions + lineBreak + kDividerLine;
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
  // Only a bare Ctrl+C is caught. Every other key goes on to QDialog, so Escape and Enter keep
  // their usual effect.
  if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
    QApplication::beep();
    QGuiApplication::clipboard()->setText(GetFormText());
    return;
  }
  QDialog::keyPressEvent(event);
}

QSize GetAveCharSize(const QFont& font) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font);
  // The integer division truncates: a total advance of 380 gives a width of 7.
  return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

std::unique_ptr<TMessageForm> CreateMessageDialog(const QString& caption, const QString& prompt,
                                                  TMsgDlgType kind, const QStringList& buttons,
                                                  int defaultIndex, int cancelIndex,
                                                  int widthLimit) {
  // Parented to the active window, so the dialog stays in front of it.
  auto form = std::make_unique<TMessageForm>(QApplication::activeWindow());
  form->setWindowTitle(caption);
  form->CancelIndex = cancelIndex;

  const QSize ave = GetAveCharSize(form->font());
  // Horizontal dialog units are quarters of the average width, and vertical ones are eighths of
  // the height.
  const int horzMargin = Scaled(8, ave.width(), 4);
  const int vertMargin = Scaled(8, ave.height(), 8);
  const int horzSpacing = Scaled(10, ave.width(), 4);
  const int vertSpacing = Scaled(10, ave.height(), 8);
  const int minButtonWidth = Scaled(50, ave.width(), 4);
  const int buttonHeight = Scaled(14, ave.height(), 8);
  const int buttonSpacing = Scaled(4, ave.width(), 4);

  const QFontMetrics metrics(form->font());
  int widestCaption = 0;
  for (const QString& text : buttons)
    widestCaption = std::max(widestCaption, metrics.horizontalAdvance(QString(text).remove('&')));
  // A caption wider than the minimum gets 8 extra pixels. Four average widths are added either
  // way: with a width of 7 and a widest caption of 60, max(88, 68) + 28 = 116.
  const int buttonWidth = std::max(minButtonWidth, widestCaption + 8) + 4 * ave.width();

  if (widthLimit <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Half the primary screen's available width, or 640 when there is no screen.
    widthLimit = screen ? screen->availableGeometry().width() / 2 : 640;
  }
  // A zero-height rectangle with word wrap gives the wrapped prompt's real size, which may be
  // narrower than widthLimit.
  const QRect textRect = metrics.boundingRect(QRect(0, 0, widthLimit, 0),
                                              Qt::TextWordWrap | Qt::TextExpandTabs, prompt);
  int textWidth = textRect.width();
  int textHeight = textRect.height();
  const bool hasIcon = kind != TMsgDlgType::Custom;
  int blockWidth = textWidth;
  int blockHeight = textHeight;
  if (hasIcon) {
    blockWidth += kIconSize + horzSpacing;
    // The text block is at least as tall as the icon.
    blockHeight = std::max(blockHeight, kIconSize);
  }

  const int count = static_cast<int>(buttons.size());
  // With no buttons the row has zero width, so the text block alone sets the client width.
  const int rowWidth = count == 0 ? 0 : count * buttonWidth + (count - 1) * buttonSpacing;
  const int clientWidth = std::max(blockWidth, rowWidth) + 2 * horzMargin;
  const int clientHeight = blockHeight + vertSpacing + buttonHeight + 2 * vertMargin;
  form->setFixedSize(clientWidth, clientHeight);

  int textLeft = horzMargin;
  if (hasIcon) {
    auto* icon = new QLabel(form.get());
    icon->setObjectName(QStringLiteral("Image"));
    icon->setPixmap(form->style()->standardIcon(IconPixmap(kind)).pixmap(kIconSize, kIconSize));
    icon->setGeometry(horzMargin, vertMargin, kIconSize, kIconSize);
    textLeft += kIconSize + horzSpacing;
  }
  form->Message = new QLabel(prompt, form.get());
  form->Message->setObjectName(QStringLiteral("Message"));
  form->Message->setTextFormat(Qt::PlainText);
  form->Message->setWordWrap(true);
  // In right-to-left layouts the text's left edge is mirrored within the client width.
  if (form->layoutDirection() == Qt::RightToLeft) textLeft = clientWidth - textLeft - textWidth;
  form->Message->setGeometry(textLeft, vertMargin, textWidth, textHeight);

  // When the button row is the widest part, this puts the first button at horzMargin.
  int left = (clientWidth - rowWidth) / 2;
  const int top = vertMargin + blockHeight + vertSpacing;
  for (int index = 0; index < count; ++index) {
    auto* button = new QPushButton(buttons[index], form.get());
    button->setObjectName(QStringLiteral("Button_%1").arg(index));
    button->setProperty("index", index);
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    // With auto-default off, only the button at defaultIndex becomes the default that Enter
    // presses.
    button->setAutoDefault(false);
    if (index == defaultIndex) {
      button->setDefault(true);
      button->setFocus();
    }
    QObject::connect(button, &QPushButton::clicked, form.get(),
                     [f = form.get(), button] { f->ButtonClicked(button); });
    form->Buttons.push_back(button);
    left += buttonWidth + buttonSpacing;
  }

  if (QWidget* over = CentreOver()) {
    form->move(over->geometry().center() - QPoint(clientWidth / 2, clientHeight / 2));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    form->move(screen->availableGeometry().center() - QPoint(clientWidth / 2, clientHeight / 2));
  }
  // The pointer jumps to the default button only when defaultIndex names a real button.
  if (defaultIndex >= 0 && defaultIndex < count) Snap(form->Buttons[defaultIndex]);
  return form;
}

int AskResult(const TMessageForm& form) {
  // A window rejected by Escape, by the close box or by the cancel button gives CancelIndex.
  if (form.result() == QDialog::Accepted && form.ClickedBtn)
    return form.ClickedBtn->property("index").toInt();
  return form.CancelIndex;
}

}  // namespace quorrin
