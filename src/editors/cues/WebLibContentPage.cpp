// The content editor page as the program shows it: the web library viewer on its "cue-editor"
// route.
#include <QJsonValue>
#include <QList>
#include <QWebEnginePage>

#include "CueRuleView.h"
#include "CuesEditorPanel.h"
#include "WebLibViewer.h"
#include "editor/EditorPanelRegistry.h"

namespace {
class WebLibContentPage : public CueContentPage {
 public:
  WebLibContentPage(QWidget* parent, std::function<void(const QString&, const QJsonValue&)> message,
                    std::function<void()> gone)
      : mViewer(new WebLibViewer(parent)) {
    mLinks << QObject::connect(mViewer, &WebLibViewer::WebLibMessage, mViewer,
                               [message = std::move(message)](const QString& name, const QJsonValue& data) {
                                 message(name, data);
                               });
    // A renderer that ended answers nothing more: the page loads afresh, and once that load has
    // begun (what the panel sends then waits for the new page) the panel hears of it.
    QWebEnginePage* page = mViewer->page();
    mLinks << QObject::connect(page, &QWebEnginePage::renderProcessTerminated, mViewer, [this, page, gone] {
      mLinks << QObject::connect(page, &QWebEnginePage::loadStarted, mViewer, gone, Qt::SingleShotConnection);
      mViewer->reload();
    });
  }
  // The panel lets go of the page: nothing of the viewer reaches it any more.
  ~WebLibContentPage() override {
    for (const QMetaObject::Connection& link : std::as_const(mLinks)) QObject::disconnect(link);
  }
  QWidget* widget() override { return mViewer; }
  void Launch(const QString& address, const QString& route) override { mViewer->Launch(address, route); }
  void SendMessage(const QString& name, const QVariantList& arguments) override {
    mViewer->SendMessage(name, arguments);
  }

 private:
  WebLibViewer* mViewer;
  QList<QMetaObject::Connection> mLinks;
};
}  // namespace

void CuesEditorPanel::Register() {
  if (!ContentPages()) {
    ContentPages() = [](QWidget* parent, std::function<void(const QString&, const QJsonValue&)> message,
                        std::function<void()> gone) {
      return std::make_unique<WebLibContentPage>(parent, std::move(message), std::move(gone));
    };
  }
  if (!CuePropertiesPanel::RuleViews()) CuePropertiesPanel::RuleViews() = &CueRuleView::Make;
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kCues), [](const QVariant& argument) {
    return new CuesEditorPanel(argument.toBool());
  });
}
