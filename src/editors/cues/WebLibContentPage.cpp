// The content editor page as the program shows it: the web library viewer on its "cue-editor"
// route.
#include <QJsonValue>

#include "CueRuleView.h"
#include "CuesEditorPanel.h"
#include "WebLibViewer.h"
#include "editor/EditorPanelRegistry.h"

namespace {
class WebLibContentPage : public CueContentPage {
 public:
  WebLibContentPage(QWidget* parent, std::function<void(const QString&, const QJsonValue&)> message)
      : mViewer(new WebLibViewer(parent)) {
    QObject::connect(mViewer, &WebLibViewer::WebLibMessage, mViewer,
                     [message = std::move(message)](const QString& name, const QJsonValue& data) { message(name, data); });
  }
  QWidget* widget() override { return mViewer; }
  void Launch(const QString& address, const QString& route) override { mViewer->Launch(address, route); }
  void SendMessage(const QString& name, const QVariantList& arguments) override {
    mViewer->SendMessage(name, arguments);
  }

 private:
  WebLibViewer* mViewer;
};
}  // namespace

void CuesEditorPanel::Register() {
  if (!ContentPages()) {
    ContentPages() = [](QWidget* parent, std::function<void(const QString&, const QJsonValue&)> message) {
      return std::make_unique<WebLibContentPage>(parent, std::move(message));
    };
  }
  if (!CuePropertiesPanel::RuleViews()) CuePropertiesPanel::RuleViews() = &CueRuleView::Make;
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kCues), [](const QVariant& argument) {
    return new CuesEditorPanel(argument.toBool());
  });
}
