#include "CueRuleView.h"

#include <QPointer>
#include <exception>

#include "editor/ShowEditorWindow.h"
#include "editor/ShowWindowLists.h"
#include "model/VSRule.h"
#include "view/VSRuleView.h"

namespace {
class RuleViewRow final : public CueRuleRowView {
 public:
  RuleViewRow(VSRuleView* view, const ShowEditorWindow* window) : mView(view), mLists(window) {
    mView->editorWindow = &mLists;
  }
  // The panel deletes the widget; while it lives on, it must not read the lists that go here.
  ~RuleViewRow() override {
    if (mView) mView->editorWindow = nullptr;
  }
  QWidget* widget() override { return mView; }
  QString ruleText() const override { return mView && mView->rule() ? mView->rule()->StringValue() : QString(); }

 private:
  QPointer<VSRuleView> mView;
  ShowWindowLists mLists;
};
}  // namespace

namespace CueRuleView {
std::unique_ptr<CueRuleRowView> Make(QWidget* parent, const QString& ruleText, bool cueIdiom,
                                     EditorWindow* editorWindow, CueRuleRowEvents events) {
  std::shared_ptr<VSRule> rule;
  try {
    rule = std::make_shared<VSRule>(ruleText);
  } catch (const std::exception&) {
    return nullptr;
  }
  auto* view = new VSRuleView(parent);
  view->setAccessibleName(QStringLiteral("Rule"));
  view->cueIdiom = cueIdiom;
  auto row = std::make_unique<RuleViewRow>(view, dynamic_cast<const ShowEditorWindow*>(editorWindow));
  view->TestScript = std::move(events.testScript);
  QObject::connect(view, &VSRuleView::UserChanged, view, std::move(events.userChanged));
  view->setRule(rule);
  return row;
}
}  // namespace CueRuleView
