#include "dialogs/LogDebugWindow.h"
#include "DialogLayout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>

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
      {"RealTimeClockCheckbox", "Real-Time Clock Events",
       "Logs events related to the real-time clock or the NTP Server.", 64},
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
  setMinimumWidth(426);
  TitleLabel = new QLabel(QStringLiteral("Enable logging of the following debug messages:"), this);
  QVBoxLayout* column = DialogLayout::Column(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(2);
  column->addWidget(TitleLabel);
  column->addSpacing(8);
  // The categories scroll when the window is lower than they are.
  auto* categories = new QWidget;
  auto* list = new QVBoxLayout(categories);
  list->setContentsMargins(12, 0, 0, 0);
  list->setSpacing(2);
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scroller, 1);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  for (const Category& category : Categories()) {
    auto* box = new SuperCheckbox(QString::fromUtf8(category.caption), this);
    box->setObjectName(QLatin1String(category.name));
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    connect(box, &SuperCheckbox::UserChanged, this, [this, box] { SetCheckboxes(box->selected()); });
    auto* label = new QLabel(QString::fromUtf8(category.explanation), this);
    label->setFont(small);
    label->setWordWrap(true);
    list->addWidget(box, 0, Qt::AlignLeft);
    // The explanation stands beneath its box's caption.
    auto* explained = new QHBoxLayout;
    explained->setContentsMargins(
        style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing), 0, 0,
        8);
    explained->addWidget(label);
    list->addLayout(explained);
    Checkboxes.append(box);
    Labels.append(label);
  }
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("OK"), this);
  list->addStretch(1);
  scroller->setWidget(categories);
  scroller->setMinimumWidth(categories->minimumSizeHint().width());
  column->addLayout(DialogLayout::ButtonRow({CancelButton, OKButton}));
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
  if (vestro)
    vestro->SendTalvic(QStringLiteral("\"debug.all\"=") + QString::number(debugFlags()), nullptr, QVariant(), -1);
  accept();
}

void LogDebugWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) OKButton->setFocus();
}
