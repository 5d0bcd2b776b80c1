#pragma once
// The Sounds section: the show's sound files in "audio/".
#include "FileBrowserPanel.h"

class SoundsEditorPanel : public FileBrowserPanel {
  Q_OBJECT
 public:
  // Registers the sounds and the web pages panels with the show editor window. Called at start-up.
  static void Register();

  explicit SoundsEditorPanel(QWidget* parent = nullptr);
};
