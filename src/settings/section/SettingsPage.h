#pragma once
// What the pages of the settings sections share: the container's tree, the refusal message
// and the live preview of their controller.
#include <QString>

class LivePreview;
class ShowConfig;
class VSEditorPanel;

// A page whose values can be refused: asked before the section stores the file; a page that
// answers false has told the user why, and nothing is stored.
class SettingsPageCheck {
 public:
  virtual ~SettingsPageCheck() = default;
  virtual bool CanApply() = 0;
};

namespace SettingsPage {
// Tells the user why the page's values cannot be stored.
void Refuse(const QString& message);

// The tree of the container page that hosts `page`; none before it loaded "/show.cfg".
ShowConfig* Tree(const VSEditorPanel& page);
void SetContainerTouched(const VSEditorPanel& page, bool touched);
// The preview road of the page's controller; none without a controller.
LivePreview* Preview(const VSEditorPanel& page);
}  // namespace SettingsPage
