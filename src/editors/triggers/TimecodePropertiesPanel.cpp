#include "TimecodePropertiesPanel.h"

#include "base/TimecodeTextField.h"

TimecodePropertiesPanel::TimecodePropertiesPanel(QWidget* parent)
    : ActionTriggerPanel<TimecodeResource>(QStringLiteral("Timecode Event"), QStringLiteral("timecode"), false,
                                           parent) {
  mTimeField = new TimecodeTextField(this);
  mTimeField->setAccessibleName(QStringLiteral("Timecode"));
  mTimeField->setMinimumWidth(96);
  connect(mTimeField, &TimecodeTextField::UserChanged, this, [this] {
    TimecodeResource* t = trigger();
    if (!t) return;
    const qint64 number = TimecodeResource::NumberOfTimecode(mTimeField->timecode());
    t->newResID = number == t->resID ? -1 : number;
    Changed(false);
  });
  ReplaceNumberField(QStringLiteral("Timecode:"), mTimeField);
  Help(NumberLabel(), QStringLiteral("time"));
  FinishRows({});
  setTabOrder(mTimeField, NameField());
  ShowMore(nullptr);
}

TimecodePropertiesPanel::~TimecodePropertiesPanel() = default;

void TimecodePropertiesPanel::ShowKind(TimecodeResource* t) {
  mTimeField->setEnabled(t != nullptr);
  if (t)
    mTimeField->setTimecode(TimecodeResource::PackedTimecode(t->newResID >= 0 ? t->newResID : t->resID));
  else
    mTimeField->setText(QString());
}
