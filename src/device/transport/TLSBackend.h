#pragma once
// Qt loads its TLS backend (a plugin, OpenSSL, its ciphers and certificate settings) when the
// process makes its first secure socket, on the thread that makes it: some 15 ms of processor
// time. Every controller's live channel makes one, and so does every transfer over HTTP, whether
// or not it encrypts.
namespace TLSBackend {
// Loads it on a worker thread, so that the interface thread finds it loaded. Qt guards the load
// with locks of its own: a socket made meanwhile waits for it and then finds it ready.
void LoadInBackground();
}  // namespace TLSBackend
