#pragma once
// The console area of the show editor window: the command-language console. A line typed into
// the input line goes to the controller (it is echoed at once; its reply, or its failure in red,
// is shown behind it when it comes, also when replies come back in another order); Up and Down
// recall the last 101 lines; the decoder line under the input draws the line being typed with
// its parameter hints; the strip above the log shows the controller's command context. The
// settings menu clears and copies the log, inserts a function call and switches auto-scroll.
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "editor/ConsoleView.h"
#include "transport/VSHTTPListener.h"

class CommandContextView;
class ConsoleLog;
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
  void SubmitTalvic(const QString& line);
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
  ConsoleInputField* TalvicInputField() const { return mInput; }
  TalvicDisplay* TalvicDecoder() const { return mDecoder; }
  CommandContextView* TalvicContextView() const { return mContextView; }
  QToolButton* SettingsButton() const { return mSettingsButton; }

 private:
  void HistoryStep(bool older);
  void BuildSettingsMenu();

  QPointer<Vestro> mVestro;
  EditorWindow* mEditorWindow = nullptr;
  bool mAutoScroll = true;
  qint64 mHistoryIndex = -1;
  QStringList mVSHistory;
  qint64 mNextCommand = 1;

  CommandContextView* mContextView = nullptr;
  QToolButton* mSettingsButton = nullptr;
  ConsoleLog* mLog = nullptr;
  ConsoleInputField* mInput = nullptr;
  TalvicDisplay* mDecoder = nullptr;
};
