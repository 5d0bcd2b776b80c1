#pragma once
// Base of every panel the show editor window (and the live windows) show: the device and
// window binding, the unsaved-changes flag and the lifecycle a panel host drives.
//
// Events reach subclasses as virtual methods; one a subclass does not override does nothing
// (PanelWillBeSuspended then answers false).
#include <QVariant>
#include <QWidget>

class Vestro;
class EditorWindow;

class VSEditorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit VSEditorPanel(QWidget* parent = nullptr);

  Vestro* vestro() const { return mVestro; }
  // Stores the device and hands it to every VSController among the panel's own controls.
  void setVestro(Vestro* vestro);
  EditorWindow* editorWindow() const { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window);

  bool touched() const { return mTouched; }
  // Raises TouchedChanged only when the value changes. Every call has the window let go of kept
  // edits that have gone (EditorWindow::LetGoOfKeptEditsGone).
  void setTouched(bool touched);

  // The panel's own visibility flag: true unless it was hidden explicitly, whether or not
  // its window is on screen.
  bool Visible() const;
  // Raises VisibilityChanged and shows or hides the panel's resource lists with it, only
  // when the flag changes.
  void setVisible(bool visible) override;

  // The data the panel host passed when it last activated the panel.
  QVariant data;
  // Set by the non-scrolling panel host once it has embedded the panel.
  bool initialized = false;
  // The panel containing this one as a sub-panel.
  VSEditorPanel* parentPanel = nullptr;
  // True while a panel host keeps the panel hidden instead of closing it.
  bool suspended = false;

  // Hooks for subclasses; empty here.
  virtual void ActivatePanel(bool active);
  virtual void ApplyChanges();
  virtual void ClearFields();
  virtual void CopyFromFields(const QVariant& data);
  virtual void CopyToFields(const QVariant& data, bool flag);
  virtual void SelectSubpanel(const QString& name);

  // The leave contract, asked by the window before every leave (another section, Close, Quit,
  // Save) while the page is still shown. The page hands each pending edit to its store and
  // answers true; or, when it cannot (a value it refuses, an invalid open cell, a question the
  // user cancelled), it has told the user, keeps the edits as typed and answers false, and the
  // leave does not happen. Every store is known to the window (EditorWindow::BeginStore, its queue),
  // which tells a refusal; the page keeps those edits for another Apply.
  // The default, for pages that store as they are left: a touched page (or one with a touched
  // page inside) is put away and resumed when it can be, else left and activated again; a page
  // inside another page answers true, its outer page stores it.
  virtual bool StorePendingEdits();
  // True while the page holds edits it has not handed to a store yet. The stores themselves are
  // the window's to count (EditorWindow::BeginStore, its queue and requests): a leave waits for
  // them and then asks again, and a page that still holds edits keeps the leave.
  virtual bool HasPendingEdits() const;
  // Shows the record (PendingStore::Record::path) whose refused store the page kept, with its edits,
  // as the window asks when the user goes back to it. The default shows nothing more.
  virtual void ShowKept(const QString& record);
  // A leave ended the page's open cell (OpenEditors::End) and the list refused `typed`: the page
  // tells the user, who may correct it or press Escape. The default says so in general words.
  virtual void TellCellRefused(const QString& typed);

  // Lifecycle notifications, called by the panel hosts.
  virtual void NotifyPanelDidBecomeActive();
  virtual void NotifyPanelDidResume();
  virtual void NotifyPanelWillBecomeInactive();
  virtual bool NotifyPanelWillBeSuspended();

  // Embeds the panel into a window or control; the first embedding raises Opening. A panel
  // is hidden before it is embedded, so that a host activates it only when it is selected.
  void EmbedWithin(QWidget* host);

  // Always a deferred redraw.
  virtual void Refresh(bool immediately = false);

 protected:
  // Events for subclasses.
  virtual void Opening() {}
  virtual void PanelDidBecomeActive() {}
  virtual void PanelDidResume() {}
  virtual void PanelWillBecomeInactive() {}
  virtual bool PanelWillBeSuspended() { return false; }
  virtual void TouchedChanged(bool /*touched*/) {}
  virtual void VisibilityChanged(bool /*visible*/) {}

  // Lets a base class between this one and the panels do its own work on activation before
  // the subclass hears of it.
  virtual void HandlePanelDidBecomeActive() { PanelDidBecomeActive(); }

 private:
  void HandleOpening();
  void _NotifyChildren(bool visible);
  template <typename Apply>
  void ForEachOwnControl(Apply apply);

  Vestro* mVestro = nullptr;
  EditorWindow* mEditorWindow = nullptr;
  bool mTouched = false;
  bool mOpened = false;
};
