#include "transport/TLSBackend.h"

#include <QSslConfiguration>
#include <QThreadPool>

namespace TLSBackend {

void LoadInBackground() {
  // The default configuration is what every new socket copies: reading it loads the backend and
  // its ciphers and certificate settings.
  QThreadPool::globalInstance()->start([] { QSslConfiguration::defaultConfiguration(); });
}

}  // namespace TLSBackend
