#include "navigator/SendCommandWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/SuperPushButton.h"

namespace {
QPointer<SendCommandWindow>& SharedSendCommandWindow() {
  static QPointer<SendCommandWindow> instance;
  return instance;
}
}  // namespace

SendCommandWindow* SendCommandWindow::Shared(QWidget* parent) {
  QPointer<SendCommandWindow>& instance = SharedSendCommandWindow();
  if (!instance) instance = new SendCommandWindow(parent);
  return instance;
}

SendCommandWindow::SendCommandWindow(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A closed sheet is forgotten at once, though it is deleted later: the next use gets a new one.
  connect(this, &QDialog::finished, [] { SharedSendCommandWindow() = nullptr; });
  setObjectName(QStringLiteral("SendCommandWindow"));
  setWindowTitle(QStringLiteral("Send Talvic Command"));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  setMinimumWidth(395);
  StaticText1 = new QLabel(QStringLiteral("Enter a Talvic command to send to selected devices:"), this);
  CmdField = new QLineEdit(this);
  StaticText1->setBuddy(CmdField);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  SendButton = new SuperPushButton(QStringLiteral("Send"), this);
  SendButton->setDefault(true);
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(StaticText1);
  column->addWidget(CmdField);
  // Answers come from the controllers: shown as text, never as markup.
  ReplyLabel = new QLabel(this);
  ReplyLabel->setTextFormat(Qt::PlainText);
  ReplyLabel->setWordWrap(true);
  ReplyLabel->hide();
  column->addWidget(ReplyLabel);
  // A taller sheet keeps its lines together at the top.
  column->addStretch(1);
  column->addLayout(DialogLayout::ButtonRow({CancelButton, SendButton}));
  setTabOrder(CmdField, SendButton);
  setTabOrder(SendButton, CancelButton);
  connect(SendButton, &QPushButton::clicked, this, &SendCommandWindow::SendButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SendCommandWindow::SendButton_Pressed() {
  ReplyLabel->setText(QStringLiteral("Sent \u201C%1\u201D.").arg(CmdField->text().left(kShownCommandLength)));
  ReplyLabel->show();
  CancelButton->setText(QStringLiteral("Close"));
  emit SendCommand(this, CmdField->text());
}

void SendCommandWindow::ShowReply(const QString& deviceName, const QString& answer, bool failed) {
  // A long answer is cut: the sheet shows that it came, not a log.
  QString shown = answer.trimmed().left(kShownReplyLength);
  if (shown.size() < answer.trimmed().size()) shown += QStringLiteral("\u2026");
  const QString line = failed ? QStringLiteral("%1: not taken (%2).").arg(deviceName, shown)
                              : QStringLiteral("%1 answered: %2").arg(deviceName, shown.isEmpty() ? QStringLiteral("OK") : shown);
  // The latest lines only: the sheet keeps its size however many answers come.
  QStringList lines = ReplyLabel->text().split(QLatin1Char('\n'));
  lines.append(line);
  while (lines.size() > kShownReplyLines) lines.removeFirst();
  ReplyLabel->setText(lines.join(QLatin1Char('\n')));
  ReplyLabel->show();
}
