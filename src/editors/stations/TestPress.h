#pragma once
// One test press of a definition on the controller: the press line goes out when the Test button
// goes down and the release line when it comes up, both as command lines over the controller's
// HTTP interface, the release only after the press has been answered (or has failed), so the two
// can never overtake each other and a released button never stays pressed. The press lives as a
// child of its controller until its release has been answered, also when the panel that started
// it closes in between (closing releases it).
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "transport/VSHTTPListener.h"

class Vestro;

class TestPress : public QObject, public VSHTTPListener {
  Q_OBJECT
 public:
  // How long, and how often, a line the connection pool refused is tried again.
  static constexpr int kRetryMilliseconds = 25;
  static constexpr int kRetries = 120;

  // Sends the press line; the object goes away by itself once released and answered.
  static TestPress* Press(Vestro& vestro, const QString& pressLine, const QString& releaseLine);
  // Asks for the release: sent at once when the press has been answered, else when it is. A press
  // that never went out is not released. Safe to call more than once.
  void Release();

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // The press line was answered (reached: the controller's answer came), failed on the way or
  // never went out (reached false); once per press.
  void PressAnswered(bool reached);

 private:
  // Press to send, press out, press answered, release to send, release out, finished.
  enum class Stage { Press, PressOut, Pressed, Release, ReleaseOut, Done };
  TestPress(Vestro& vestro, QString pressLine, QString releaseLine);
  // Hands the line of the current stage to the controller; a full pool is tried again later.
  void SendLine();
  void Finish();

  QPointer<Vestro> mVestro;
  QString mPressLine;
  QString mReleaseLine;
  Stage mStage = Stage::Press;
  bool mReleaseAsked = false;
  bool mHanding = false;
  bool mRefusedAtOnce = false;
  int mRetries = 0;
  QTimer mRetry;
};
