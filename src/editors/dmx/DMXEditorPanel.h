#pragma once
// The DMX section of the show editor window: "/show.cfg" loaded into one tree that the pages on
// its right edit in place, chosen in the list on its left (Resources, Universe Patch, Fixture
// Patch and one item per playback). Its Apply stores the file and has the controller reload it;
// Revert returns to the text last loaded or stored. The item chosen last is kept in the window,
// so that the same page opens again, and the Universe Patch item carries a warning bullet while
// the applied universes use more channels than the show allocates.
#include <functional>

#include "editor/ObserverList.h"
#include "panels/ConfigSectionPanel.h"

class EditorWindow;

class DMXEditorPanel : public ConfigSectionPanel, public WarningsChangedObserver {
  Q_OBJECT
 public:
  // Registers the section with the show editor window. Called at start-up.
  static void Register();
  // What makes the Fixture Patch page; the fixture patch editor registers it. Until then the
  // item shows that the page is not available yet. An empty maker removes it.
  using FixturePatchMaker = std::function<VSEditorPanel*(EditorWindow* window)>;
  static void SetFixturePatchMaker(FixturePatchMaker maker);

  explicit DMXEditorPanel(QWidget* parent = nullptr);
  ~DMXEditorPanel() override;

  // The items as the list numbers them: section 0 Setup, section 1 the playbacks.
  static constexpr qint64 kSetupSection = 0;
  static constexpr qint64 kPlaybackSection = 1;
  static constexpr qint64 kResourcesItem = 0;
  static constexpr qint64 kUniversePatchItem = 1;
  static constexpr qint64 kFixturePatchItem = 2;

  void ApplyChanges() override;
  void WarningsChanged(quint32 flags) override;

  // Opens the page of (section, item); any other pair closes the page shown.
  void SelectItem(qint64 section, qint64 item);

  SuperListBox* UniverseListBox() const { return sectionList(); }
  bool channelWarning() const { return mChannelWarning; }

 protected:
  void BuildSourceList() override;
  // Follows the window's warnings while the section is active.
  void SectionActivated(bool active) override;

 private:
  void UniverseListBox_UserChanged();
  void SelectLaterCallback();

  bool mChannelWarning = false;
  bool mObserving = false;
  qint64 mSelectLaterSection = -1;
  qint64 mSelectLaterItem = -1;
};
