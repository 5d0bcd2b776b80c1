#pragma once
// The tabs of the Plugins page that show one plugin: the overview card and the readme. Each holds
// the plugin it was given (never owning it) and reports through its signals; the page decides
// what is stored.
#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <deque>
#include <memory>
#include <utility>

#include "ReadmeLayoutPacer.h"
#include "SealedTextViewer.h"
#include "base/ElidingLabel.h"
#include "panels/VSEditorPanel.h"

class PluginReadmeConversion;
class PluginResource;
class QGridLayout;
class QLabel;
class QPaintEvent;
class QResizeEvent;
class QPlainTextEdit;
class QStackedLayout;
class QToolButton;

// The plugin a tab panel's CopyToFields is given; none for anything else.
std::shared_ptr<PluginResource> PluginOf(const QVariant& data);
// The credit line of a plugin: "by <author> (v<version>)", "by <author>", "Version <version>" or
// empty.
QString PluginCredit(const PluginResource& plugin);
// The plugin's own picture from its PNG bytes: none when they are not a PNG, or one larger than a
// plugin's picture needs (a small file can declare a picture of gigabytes).
QImage PluginPicture(const QByteArray& png);
// The plugin's icon, or the generic plugin picture, `size` pixels square.
QPixmap PluginIcon(const PluginResource& plugin, int size);

// A readme's page as a document: it loads nothing its page names but the plugin's own icon
// ("icon.png", bounded).
class ReadmeDocument : public SealedTextDocument {
 public:
  explicit ReadmeDocument(const QByteArray& pluginIcon = QByteArray(), QObject* parent = nullptr);
};

// Shows its page and nothing it would have to fetch: no script, no style sheets, no pictures but
// the plugin's own icon; a followed web or mail link opens in the desktop's own program.
class ReadmeView : public SealedTextViewer {
  Q_OBJECT

 public:
  // A readme whose conversion takes longer than this is shown as plain text.
  static constexpr int kConversionLimitMs = 10000;
  // What the viewer is given of the page in one turn, in characters of text or blocks, but for a
  // table or a list, which it is given whole (PluginReadmePage bounds them): 500 blocks of
  // headings, paragraphs with links, lists and code take it about 9 ms to take in (17 us a block).
  static constexpr int kStreamPartLength = 16 * 1024;
  static constexpr int kMostStreamBlocks = 500;
  // A cell of a table costs the viewer about as much to take as this many short blocks (a small
  // table's frame and cells and their first layout 100 us a cell, a short block's taking 7.5 us),
  // and counts so many of them.
  static constexpr int kStreamCellBlocks = 16;
  // What one part built off the interface thread holds, in characters of text (PluginReadmePage).
  static constexpr qsizetype kBuildPartLength = 32 * 1024;
  // The first part becomes the viewer's page as it was built where the viewer lays out its
  // beginning in a turn: what it lays out at once of a page it takes, its first kFirstLayoutLength
  // characters (twice, as it takes its layout and its width), costs no more than a step of its
  // layout (ReadmeLayoutPacer).
  static constexpr int kFirstLayoutLength = 2'000;

  // A page built off the interface thread, freed off it too.
  struct DocumentFree {
    void operator()(QTextDocument* document) const;
  };
  using Document = std::unique_ptr<QTextDocument, DocumentFree>;

  explicit ReadmeView(QWidget* parent = nullptr);
  ~ReadmeView() override;
  // Converts the readme once, in a child process, and builds its page off the interface thread, a
  // part at a time; the parts go to the viewer as they are ready, the first as the page itself. A
  // readme that cannot be converted, or not in time, shows as plain text under a note; one longer
  // than the longest shown, a notice. Another call drops the result of the one before and ends its
  // conversion.
  void ShowReadme(const QString& markdown, const QByteArray& pluginIcon);
  // Whether a readme is still being converted.
  bool converting() const { return mConverting; }
  // Only http, https and mailto leave the viewer, to the desktop.
  static bool OpensOutside(const QUrl& url);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 signals:
  // The first page of the readme asked for last is in the viewer: its first part or the notice
  // that it cannot be shown.
  void ReadmeStarted();
  // The readme asked for last is in the viewer whole, or the notice that it cannot be shown.
  void ReadmeShown();

 private:
  void ShowNotice();
  // Ends the conversion under way.
  void EndConversion();
  // Makes `page` the viewer's, where the user has read to.
  void Show(QTextDocument* page);
  // Hands the next part to the viewer, until all are there or another readme is asked for.
  void FeedPart();
  // Makes `page` the one the parts go into, whose layout the feed waits for.
  void Follow(QTextDocument* page);
  // The viewer's layout of the page moved on: the feed goes on once it has reached the page's end.
  void LayoutMoved();
  // Shows again where the user had read to before the viewer's width changed, once the page is
  // laid out that far.
  void FollowAnchor();
  void FinishStream();
  void StopStream();

  // Set once the readme asked for last is no longer wanted: another is asked for, or the viewer
  // goes. Its parts not begun are not built, and its results are dropped.
  std::shared_ptr<std::atomic_bool> mRequest;
  QByteArray mPluginIcon;
  QTimer mFeeder;
  QPointer<QFutureWatcherBase> mStream;  // builds the parts being handed to the viewer
  std::deque<Document> mParts;           // built, not yet all handed over
  int mNext = 0;                         // where the next turn starts in the first of them
  bool mAllBuilt = false;
  QPointer<QTextDocument> mShown;  // the viewer's page they go into
  bool mAwaitingLayout = false;    // the feed waits for the viewer's layout to reach the page's end
  bool mConverting = false;
  bool mStarted = false;
  QPointer<PluginReadmeConversion> mConversion;
  ReadmeLayoutPacer mPacer;  // lays out the page shown, a step a turn
  // Where the block at the top of the viewer begins when its width changed (-1: none), and how
  // far into it the viewer was scrolled: laid out anew, the page is shown from its top until it is
  // laid out to there (a page laid out to where the user had read at once took a turn as long as
  // its whole layout).
  int mAnchor = -1;
  int mAnchorOffset = 0;
};

class PluginOverviewPanel : public VSEditorPanel {
  Q_OBJECT

 public:
  // Below this width the author's rows go under the facts instead of beside them.
  static constexpr int kWideLayoutWidth = 476;

  explicit PluginOverviewPanel(QWidget* parent = nullptr);
  // data: a std::shared_ptr<PluginResource> or nothing (clears the card: nothing of it shows, its
  // captions neither, and the card says the nothing-chosen text); a plugin not loaded yet (not
  // valid) clears it too. A plugin whose meta.json could not be read shows why in place of its
  // description. A fact the plugin does not give (no e-mail, a version it could not tell) shows
  // no row.
  void CopyToFields(const QVariant& data, bool flag) override;
  // What the cleared card says, in the banner of the empty lists ("\n" between its lines): what
  // to choose, or what to do while there is nothing to choose.
  QString nothingChosenText() const { return mNothingChosenText; }
  void setNothingChosenText(const QString& text);

  // The Edit button, which asks for the metadata editor, shows only in developer mode.
  bool developerMode() const { return mDeveloperMode; }
  void setDeveloperMode(bool on);

  // The address the web site's link opens: the value itself when it starts with "http" (in any
  // case), else the value after "http://".
  static QString WebAddress(const QString& web);

  // The name, cut with "…" to the card's width (its fullText the whole).
  ElidingLabel* NameLabel() const { return mName; }
  // The width the card takes to show the plugin's name whole beside its icon: the share of the
  // page it asks for beside the list.
  int WholeNameWidth() const;
  QLabel* IconLabel() const { return mIcon; }
  // The value beside a fact's label: "Version:", "Date:", "Type:", "Author:", "Email:" or
  // "Web Site:"; none for another label.
  QLabel* FactValue(const QString& label) const;
  QToolButton* EditButton() const { return mEdit; }

 signals:
  void BeginEdit();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ArrangeFacts(bool wide);
  // The name's column keeps the room of a typical name in the name's font (a longer one is cut
  // with "…"), and so the brief under it a few words a line: the list beside the card takes only
  // what that leaves.
  void KeepNameRoom();
  static constexpr int kTypicalNameLetters = 10;
  // The facts' value columns share the card's width as their texts ask (measured up to
  // kFactsMostWidth).
  void ShareFactsRoom();
  static constexpr int kFactsMostWidth = 2000;
  static constexpr int kShortFactsLetters = 20;
  // Shows or hides everything the card draws: icon, name, brief, facts with their captions and
  // the description (not the Edit button, which follows developer mode).
  void ShowCard(bool shown);
  void ShowLinks();

  std::shared_ptr<PluginResource> mPlugin;  // shown; none while cleared
  QString mNothingChosenText;
  bool mDeveloperMode = false;
  bool mWide = true;
  QToolButton* mEdit;
  QLabel* mIcon;
  ElidingLabel* mName;
  QLabel* mBrief;
  QLabel* mDescription;
  QGridLayout* mFacts;
  QGridLayout* mCard = nullptr;
  QList<std::pair<QLabel*, QLabel*>> mFactRows;  // label and value, in the card's order
};

class PluginInfoPanel : public VSEditorPanel {
  Q_OBJECT

 public:
  explicit PluginInfoPanel(QWidget* parent = nullptr);
  // data: a std::shared_ptr<PluginResource> or nothing. Given another plugin while editing, the
  // panel leaves edit mode first, so one plugin's text never goes into another.
  void CopyToFields(const QVariant& data, bool flag) override;

  bool developerMode() const { return mDeveloperMode; }
  void setDeveloperMode(bool on);
  bool editMode() const { return mEditMode; }
  void EditModeEnter();
  // Leaves edit mode showing the plugin's text rendered anew.
  void EditModeApply();
  // Leaves edit mode after reverting the whole plugin to its last stored state.
  void EditModeCancel();

  ReadmeView* View() const { return mView; }
  QPlainTextEdit* CodeField() const { return mCode; }
  QToolButton* EditButton() const { return mEdit; }

 signals:
  void PluginTouched(bool touched);
  void UpdateApplyButtons();

 private:
  void Render();
  void LeaveEditMode();
  void CheckTouched();

  std::shared_ptr<PluginResource> mPlugin;
  bool mDeveloperMode = false;
  bool mEditMode = false;
  QStackedLayout* mStack;
  ReadmeView* mView;
  QPlainTextEdit* mCode;
  QToolButton* mEdit;
};

Q_DECLARE_METATYPE(std::shared_ptr<PluginResource>)
