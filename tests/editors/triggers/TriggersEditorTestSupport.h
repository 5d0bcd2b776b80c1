#pragma once
// The show of the list editor tests with the trigger editors, their items under "TRIGGERS".
#include "../lists/ListEditorTestSupport.h"
#include "DMXTriggersEditorPanel.h"
#include "InputTriggerResources.h"

namespace TriggersEditorTest {
using ListEditorTest::Decoded;
using ListEditorTest::Retype;

struct Show : ListEditorTest::Show {
  Show() : ListEditorTest::Show([] { DMXTriggersEditorPanel::Register(); }, {EditorPanelRegistry::kDMXTriggers}) {}
  DMXTriggersEditorPanel* SelectDMX(int rows) {
    return static_cast<DMXTriggersEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("DMX"), QStringLiteral("TRIGGERS"), rows));
  }
  std::shared_ptr<DMXTrigResource> StoredDMX(qint64 id) const {
    return Decoded<DMXTrigResource>(File(QStringLiteral("dmxtriggers/%1.dmxtrig").arg(id)));
  }
};

inline QByteArray DMXFile(qint64 id, const QString& name, qint64 mode, qint64 channel,
                          const std::function<void(DMXTrigResource&)>& more = {}) {
  DMXTrigResource trigger;
  trigger.resID = id;
  trigger.name = name;
  trigger.mode = mode;
  trigger.channel = channel;
  if (more) more(trigger);
  return trigger.StringValue();
}
}  // namespace TriggersEditorTest
