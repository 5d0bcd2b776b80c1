#include "dialogs/LogDebugWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"

namespace {
constexpr qint64 kAllCategories = 1023;
QPointer<LogDebugWindow> gShared;
}  // namespace

const QList<LogDebugWindow::Category>& LogDebugWindow::Categories() {
  static const QList<Category> categories = {
      {"ButtonsCheckbox", "Button Events", "Logs any press/release or close/open received by the hardware.", 4},
      {"CueCheckbox", "Cue Events", "Logs cue-related events such as recording or playing cues.", 16},
      {"TalvicCheckbox", "Talvic Commands", "Logs every Talvic command executed by the system.", 2},
      {"JavaScriptCheckbox", "JavaScript", "Logs JavaScript 'print' output.", 128},
      {"MIDICheckbox", "MIDI Commands", "Logs incoming MIDI messages.", 512},
      {"RealTimeClockCheckbox", "Real-Time Clock Events", "Logs events related to the real-time clock or the NTP Server.",
       64},
      {"ShowCheckbox", "Show Events", "Logs switching and/or loading show files.", 8},
      {"TriggerFnCheckbox", "Trigger Functions", "Logs Button/Contact/Control Functions.", 256},
      {"UDPCheckbox", "UDP Messages", "Logs incoming UDP Talvic messages.", 1},
      {"VariableCheckbox", "Variable Assignments", "Logs assignments made to variables.", 32},
  };
  return categories;
}

LogDebugWindow* LogDebugWindow::Shared() {
  if (!gShared) gShared = new LogDebugWindow();
  return gShared;
}

LogDebugWindow::LogDebugWindow(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("LogDebugWindow"));
  setWindowTitle(QStringLiteral("Untitled"));
  resize(426, 500);
  TitleLabel = new QLabel(QStringLiteral("Enable logging of the following debug messages:"), this);
  TitleLabel->setGeometry(12, 12, 360, 20);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  int row = 1;
  for (const Category& category : Categories()) {
    auto* box = new SuperCheckbox(QString::fromUtf8(category.caption), this);
    box->setObjectName(QLatin1String(category.name));
    box->setGeometry(24, 2 + 42 * row, 180, 20);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    connect(box, &SuperCheckbox::UserChanged, this, [this, box] { SetCheckboxes(box->selected()); });
    auto* label = new QLabel(QString::fromUtf8(category.explanation), this);
    label->setGeometry(46, 18 + 42 * row, 360, 20);
    label->setFont(small);
    Checkboxes.append(box);
    Labels.append(label);
    ++row;
  }
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(242, 468, 80, 20);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(334, 468, 80, 20);
  OKButton->setDefault(true);
  for (int i = 0; i + 1 < Checkboxes.size(); ++i) setTabOrder(Checkboxes.at(i), Checkboxes.at(i + 1));
  setTabOrder(Checkboxes.constLast(), CancelButton);
  setTabOrder(CancelButton, OKButton);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(OKButton, &QPushButton::clicked, this, &LogDebugWindow::OKButton_Pressed);
}

qint64 LogDebugWindow::debugFlags() const {
  qint64 flags = 0;
  for (int i = 0; i < Checkboxes.size(); ++i) {
    if (Checkboxes.at(i)->selected()) flags += Categories().at(i).bit;
  }
  return flags;
}

void LogDebugWindow::setDebugFlags(qint64 flags) {
  for (int i = 0; i < Checkboxes.size(); ++i)
    Checkboxes.at(i)->setSelected((flags & kAllCategories & Categories().at(i).bit) != 0);
}

void LogDebugWindow::SetCheckboxes(bool state) {
  if (!(QApplication::keyboardModifiers() & Qt::AltModifier)) return;
  for (SuperCheckbox* box : std::as_const(Checkboxes)) box->setSelected(state);
}

void LogDebugWindow::OKButton_Pressed() {
  if (vestro) vestro->SendTalvic(QStringLiteral("\"debug.all\"=") + QString::number(debugFlags()), nullptr, QVariant(), -1);
  accept();
}

void LogDebugWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) OKButton->setFocus();
}
