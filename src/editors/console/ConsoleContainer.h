#pragma once
// The console area of the show editor window, with two consoles of which one is shown.
//
// The command-language console: a line typed into the input line goes to the controller (it is
// echoed at once; its reply, or its failure in red, is shown behind it when it comes, also when
// replies come back in another order); Up and Down recall the last 101 lines; the decoder line
// under the input draws the line being typed with its parameter hints; the strip above the log
// shows the controller's command context.
//
// The JavaScript console (offered once enabled in the settings menu): the controller's own
// console page, to whose sendCommand a typed line is handed as one string.
//
// The settings menu clears and copies the log, inserts a function call, switches consoles and
// auto-scroll, and enables the JavaScript console; "ActiveConsoleType", "ConsoleAutoScroll" and
// "JavaScriptConsoleEnabled" keep the choices.
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "editor/ConsoleView.h"
#include "transport/VSHTTPListener.h"

class CommandContextView;
class ConsoleLog;
class JavaScriptConsoleView;
class QStackedWidget;
class QToolButton;
class TalvicDisplay;

// The input line: Return submits, Up and Down walk the history.
class ConsoleInputField : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
 signals:
  void Submit();
  void HistoryStep(bool older);
  void OtherKey();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class ConsoleContainer : public QWidget, public ConsoleContainerControl, public VSHTTPListener {
  Q_OBJECT
 public:
  static constexpr int kHistoryLines = 101;

  // Installs the container in every show editor window's console area.
  static void Register();

  explicit ConsoleContainer(QWidget* parent = nullptr);
  ~ConsoleContainer() override;

  void setVestro(Vestro* vestro) override;
  void setEditorWindow(EditorWindow* window) override;
  qint64 FocusField() const override;
  void setFocusField(qint64 field) override;

  // ---- Operations
  // 0 the command-language console, 1 the JavaScript console; any other value changes nothing.
  void SwitchToConsoleType(qint64 type);
  // Shows or hides the tabs as the JavaScript console is enabled or not.
  void UpdateUIMode();
  bool javaScriptEnabled() const { return mJavaScriptEnabled; }
  void setJavaScriptEnabled(bool enabled);
  void SubmitTalvic(const QString& line);
  void SubmitJavaScript(const QString& line);
  void DoClear();
  void DoCopyAll();
  void OpenInsertFunctionDialog();
  void AddFunction(const nlohmann::ordered_json& entry, const QString& module);
  void AddText(const QString& text);
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;
  bool autoScroll() const { return mAutoScroll; }
  void setAutoScroll(bool on);
  const QStringList& history() const { return mVSHistory; }

  // ---- Controls
  ConsoleLog* TalvicLogField() const { return mLog; }
  // The JavaScript console's viewer, made on first use.
  JavaScriptConsoleView* JavaScriptLogView();
  ConsoleInputField* JavaScriptInputField() const { return mJavaScriptInput; }
  QToolButton* TalvicButton() const { return mTalvicButton; }
  QToolButton* JavaScriptButton() const { return mJavaScriptButton; }
  QToolButton* ClearButton() const { return mClearButton; }
  QToolButton* InsertFunctionButton() const { return mInsertFunctionButton; }
  const QStringList& javaScriptHistory() const { return mJSHistory; }
  ConsoleInputField* TalvicInputField() const { return mInput; }
  TalvicDisplay* TalvicDecoder() const { return mDecoder; }
  CommandContextView* TalvicContextView() const { return mContextView; }
  QToolButton* SettingsButton() const { return mSettingsButton; }

 private:
  void HistoryStep(bool older);
  void JavaScriptHistoryStep(bool older);
  void BuildSettingsMenu();
  bool TalvicShown() const;
  ConsoleInputField* ShownInput() const;

  QPointer<Vestro> mVestro;
  EditorWindow* mEditorWindow = nullptr;
  bool mAutoScroll = true;
  qint64 mHistoryIndex = -1;
  // The console shown: 0 or 1; -1 before the first is shown.
  qint64 mShownType = -1;
  bool mJavaScriptEnabled = false;
  QStringList mVSHistory;
  QStringList mJSHistory;
  qint64 mNextCommand = 1;
  // The command whose reply or failure came last, to tell whether a refused send was reported.
  qint64 mLastAnswered = 0;

  CommandContextView* mContextView = nullptr;
  QToolButton* mSettingsButton = nullptr;
  ConsoleLog* mLog = nullptr;
  ConsoleInputField* mInput = nullptr;
  TalvicDisplay* mDecoder = nullptr;
  QToolButton* mTalvicButton = nullptr;
  QToolButton* mJavaScriptButton = nullptr;
  QToolButton* mClearButton = nullptr;
  QToolButton* mInsertFunctionButton = nullptr;
  QStackedWidget* mStack = nullptr;
  QWidget* mJavaScriptPage = nullptr;
  JavaScriptConsoleView* mJavaScriptView = nullptr;
  ConsoleInputField* mJavaScriptInput = nullptr;
};
