#include "CueRuleView.h"

#include <QPointer>
#include <exception>

#include "editor/ShowWindowLists.h"
#include "model/VSRule.h"
#include "view/VSRuleView.h"

namespace {
// A rule's view at least as wide as its event row ("Whenever This Cue Is Executed"): the
// details never narrow it so far that the event's menu is cut.
class EventRowView final : public VSRuleView {
 public:
  using VSRuleView::VSRuleView;
  QSize minimumSizeHint() const override {
    qint64 right = 0;
    for (qsizetype i = 0; i < parts().size() && (i == 0 || !parts().at(i)->newLine); ++i)
      right = parts().at(i)->x + parts().at(i)->NaturalWidth();
    return QSize(int(right) + kMargin, VSRuleView::minimumSizeHint().height());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    VSRuleView::resizeEvent(event);
    // The parts were placed again: the panel's layout hears when the event row's width changed.
    if (const int least = minimumSizeHint().width(); least != mLeast) {
      mLeast = least;
      updateGeometry();
    }
  }

 private:
  int mLeast = 0;
};

class RuleViewRow final : public CueRuleRowView {
 public:
  RuleViewRow(VSRuleView* view, const EditorWindow* window) : mView(view), mLists(window) {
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
  auto* view = new EventRowView(parent);
  view->setAccessibleName(QStringLiteral("Rule"));
  view->cueIdiom = cueIdiom;
  auto row = std::make_unique<RuleViewRow>(view, editorWindow);
  view->TestScript = std::move(events.testScript);
  QObject::connect(view, &VSRuleView::UserChanged, view, std::move(events.userChanged));
  view->setRule(rule);
  return row;
}
}  // namespace CueRuleView
