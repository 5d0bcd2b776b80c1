#pragma once
// What the pages of the settings sections share: the container's tree, the refusal message
// and the live preview of their controller.
#include <QString>

class LivePreview;
class QObject;
class ShowConfig;
class SuperPopupMenu;
class SuperTextField;
class VSEditorPanel;

// A page whose values can be refused: asked before the section stores the file; a page that
// answers false has told the user why, and nothing is stored.
class SettingsPageCheck {
 public:
  virtual ~SettingsPageCheck() = default;
  virtual bool CanApply() = 0;
};

namespace SettingsPage {
// Tells the user why the page's values cannot be stored; false when the page went while the
// message was up (ModalAnswer).
bool Refuse(const QObject* page, const QString& message);

// The tree of the container page that hosts `page`; none before it loaded "/show.cfg".
ShowConfig* Tree(const VSEditorPanel& page);
// Whether the page's fields hold edits it has not copied into the tree: its container stays
// touched while they do or while its tree differs from what the controller holds.
void SetContainerTouched(const VSEditorPanel& page, bool touched);
// The preview road of the page's controller; none without a controller.
LivePreview* Preview(const VSEditorPanel& page);
// Shows a stored text in a field that takes at most `limit` characters. A longer text is shown
// whole and marked as out of range, so that a page only looked at keeps it as it is; the user's
// first change cuts it to the field's length.
void ShowStoredText(SuperTextField& field, const QString& value, int limit);
// The value to store for a control that shows `shown` where `stored` was read and shown as
// `shownStored` (the nearest it can show): the stored value, out of range or not, while the
// control still shows what it made of it.
inline qint64 Kept(qint64 shown, qint64 stored, qint64 shownStored) { return shown == shownStored ? stored : shown; }
// The value of a menu that was set to `stored`: a stored value it has no row for shows no row
// and is kept until the user chooses one.
qint64 MenuValue(const SuperPopupMenu& menu, qint64 stored);
}  // namespace SettingsPage
