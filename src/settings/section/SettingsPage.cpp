#include "SettingsPage.h"

#include <QPalette>
#include <algorithm>

#include "DialogPresenter.h"
#include "LivePreview.h"
#include "controller/Vestro.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
// Set on a field while it shows a stored text longer than it takes.
constexpr char kOverLongProperty[] = "vsStoredTextTooLong";

// Marks the field as holding a text longer than `limit`; 0 takes the mark away.
void MarkOverLong(SuperTextField& field, int limit) {
  field.setProperty(kOverLongProperty, limit > 0);
  if (limit == 0) {
    field.setToolTip(QString());
    // An empty palette follows the appearance again.
    field.setPalette(QPalette());
    return;
  }
  field.setToolTip(QStringLiteral("The stored value is longer than the %1 characters this field takes. It is kept "
                                  "as it is until you change it.")
                       .arg(limit));
  QPalette palette = field.palette();
  palette.setColor(QPalette::Text, SuperTextField::UncommittedColour(palette.color(QPalette::Base)));
  field.setPalette(palette);
}
}  // namespace

namespace SettingsPage {
bool Refuse(const QObject* page, const QString& message) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  return DialogPresenter::AskAbout(page, dialog).has_value();
}

ShowConfig* Tree(const VSEditorPanel& page) {
  auto* container = dynamic_cast<VSConfigEditorPanel*>(page.parentPanel);
  return container ? container->config.get() : nullptr;
}

void SetContainerTouched(const VSEditorPanel& page, bool touched) {
  if (auto* container = dynamic_cast<VSConfigEditorPanel*>(page.parentPanel)) container->SetPageEdits(touched);
}

LivePreview* Preview(const VSEditorPanel& page) { return page.vestro() ? &LivePreview::For(*page.vestro()) : nullptr; }

qint64 MenuValue(const SuperPopupMenu& menu, qint64 stored) { return Kept(menu.itemIndex(), stored, -1); }

void ShowStoredText(SuperTextField& field, const QString& value, int limit) {
  const bool tooLong = value.size() > limit;
  // Its length first: a shorter limit would cut the text as it arrives.
  field.setMaxLength(std::max<int>(limit, int(value.size())));
  field.setMText(value);
  if (!tooLong) {
    field.setMaxLength(limit);
    if (field.property(kOverLongProperty).toBool()) MarkOverLong(field, 0);
    return;
  }
  MarkOverLong(field, limit);
  QObject::connect(
      &field, &QLineEdit::textEdited, &field,
      [&field, limit] {
        if (!field.property(kOverLongProperty).toBool()) return;
        MarkOverLong(field, 0);
        field.setMaxLength(limit);
      },
      Qt::SingleShotConnection);
}

}  // namespace SettingsPage
