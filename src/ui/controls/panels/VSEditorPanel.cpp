#include "panels/VSEditorPanel.h"

#include <QList>
#include <algorithm>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "StringHelpers.h"
#include "panels/VSController.h"

VSEditorPanel::VSEditorPanel(QWidget* parent) : QWidget(parent) {}

template <typename Apply>
void VSEditorPanel::ForEachOwnControl(Apply apply) {
  // The panel's own controls: nested widgets, but not the contents of sub-panels, which get
  // their bindings from their own host. The list is read again after each call, since a
  // handler may add or remove controls.
  for (int i = 0;; ++i) {
    QList<QWidget*> controls;
    for (QWidget* w : findChildren<QWidget*>()) {
      bool insideSubpanel = false;
      for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
        if (qobject_cast<VSEditorPanel*>(p)) insideSubpanel = true;
      if (!insideSubpanel) controls << w;
    }
    if (i >= controls.size()) return;
    apply(controls[i]);
  }
}

void VSEditorPanel::setVestro(Vestro* vestro) {
  mVestro = vestro;
  ForEachOwnControl([vestro](QWidget* w) {
    if (auto* c = dynamic_cast<VSController*>(w)) c->setVestro(vestro);
  });
}

void VSEditorPanel::setEditorWindow(EditorWindow* window) {
  mEditorWindow = window;
  ForEachOwnControl([window](QWidget* w) {
    if (auto* c = dynamic_cast<VSController*>(w)) c->setEditorWindow(window);
  });
}

void VSEditorPanel::setTouched(bool touched) {
  // The page's edits were judged anew: edits a refusal kept that the page no longer holds (typed
  // back, reverted, discarded) end their ticket, so that the same edits typed again are new ones,
  // told when refused, not taken for the kept work repeated.
  if (mEditorWindow) mEditorWindow->LetGoOfKeptEditsGone();
  if (touched == mTouched) return;
  mTouched = touched;
  TouchedChanged(touched);
}

bool VSEditorPanel::Visible() const { return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide); }

void VSEditorPanel::setVisible(bool visible) {
  // Qt also calls this while showing a parent; the flag is then unchanged and only the
  // toolkit's own state moves on.
  if (Visible() != visible) {
    VisibilityChanged(visible);
    _NotifyChildren(visible);
  }
  QWidget::setVisible(visible);
}

void VSEditorPanel::_NotifyChildren(bool visible) {
  ForEachOwnControl([visible](QWidget* w) {
    if (w->inherits("VSResourceListBox")) w->setVisible(visible);
  });
}

void VSEditorPanel::EmbedWithin(QWidget* host) {
  setParent(host);
  if (!mOpened) HandleOpening();
}

void VSEditorPanel::HandleOpening() {
  mOpened = true;
  if (Visible()) {
    DebugExtensions::Assert(QStringLiteral(
        "A subclass of VSEditorPanel was visible when instantiated.  You probably need to make it not visible in the "
        "EditorWindow so it can be properly activated only after the user clicks on the corresponding navigation "
        "item."));
    VisibilityChanged(true);
  }
  Opening();
}

void VSEditorPanel::ActivatePanel(bool) {}
void VSEditorPanel::ApplyChanges() {}

bool VSEditorPanel::StorePendingEdits() {
  // A page inside another one is stored by the page it is in.
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<VSEditorPanel*>(p)) return true;
  const QList<VSEditorPanel*> inner = findChildren<VSEditorPanel*>();
  const auto pending = [](const VSEditorPanel* page) { return page->touched(); };
  if (!touched() && std::none_of(inner.cbegin(), inner.cend(), pending)) return true;
  // A page that does not answer the contract itself stores its edits as it is put away or left;
  // it is put away and back (keeping its list, record and sort), or left and shown again.
  if (NotifyPanelWillBeSuspended()) {
    NotifyPanelDidResume();
    return true;
  }
  NotifyPanelWillBecomeInactive();
  NotifyPanelDidBecomeActive();
  return true;
}

bool VSEditorPanel::HasPendingEdits() const { return touched(); }

void VSEditorPanel::ShowKept(const QString&) {}

void VSEditorPanel::TellCellRefused(const QString& typed) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = typed.isEmpty() ? QStringLiteral("The cell being edited cannot be left empty.")
                                   : QStringLiteral("The cell being edited cannot hold %1.")
                                         .arg(StringExtensions::InQuotes(typed));
  dialog.explanation = QStringLiteral("Correct it, or press Escape to take it back.");
  DialogPresenter::AskAbout(this, dialog);
}
void VSEditorPanel::ClearFields() {}
void VSEditorPanel::CopyFromFields(const QVariant&) {}
void VSEditorPanel::CopyToFields(const QVariant&, bool) {}
void VSEditorPanel::SelectSubpanel(const QString&) {}

void VSEditorPanel::NotifyPanelDidBecomeActive() { HandlePanelDidBecomeActive(); }
void VSEditorPanel::NotifyPanelDidResume() { PanelDidResume(); }
void VSEditorPanel::NotifyPanelWillBecomeInactive() { PanelWillBecomeInactive(); }
bool VSEditorPanel::NotifyPanelWillBeSuspended() { return PanelWillBeSuspended(); }

void VSEditorPanel::Refresh(bool) { update(); }
