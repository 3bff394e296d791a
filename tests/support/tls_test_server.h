#pragma once
// Loopback servers for the network tests: a real cpp-httplib server on 127.0.0.1, plain HTTP or
// HTTPS with a self-signed certificate made here with OpenSSL, running on its own thread until
// the object is destroyed. Header-only so that every test program can include it.
//
//   TTlsCertificate cert;                    // key and certificate in a fresh temporary folder
//   TTestServer<httplib::SSLServer> server(cert.CertFile(), cert.KeyFile());
//   server->Post("/txt2bas", handler);       // routes as cpp-httplib takes them
//   server.Start();
//   request.Url = server.Url("/txt2bas");   request.CAFile = cert.CertFile();

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/scratch_folder.h"

namespace quorrin::testutil {

// A self-signed certificate for "localhost" and 127.0.0.1 with its EC key, as PEM files. The
// certificate is its own CA: a client given it as CA file trusts the server.
class TTlsCertificate {
 public:
  TTlsCertificate() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key) throw std::runtime_error("EC key generation failed");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
      throw std::runtime_error("certificate signing failed");
    }
    WritePem(CertFile(), [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    WritePem(KeyFile(), [&](FILE* f) {
      return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
  }

  std::string CertFile() const { return folder_ / "cert.pem"; }
  std::string KeyFile() const { return folder_ / "key.pem"; }

 private:
  static void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension failed");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  template <typename F>
  static void WritePem(const std::string& path, F write) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    const int ok = write(f);
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot write " + path);
  }

  TScratchFolder folder_;
};

// A server of type S (httplib::Server or httplib::SSLServer) on a free port of 127.0.0.1.
template <typename S>
class TTestServer {
 public:
  template <typename... Args>
  explicit TTestServer(Args&&... args) : server_(std::forward<Args>(args)...) {
    if (!server_.is_valid()) throw std::runtime_error("test server: bad certificate or key");
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: no free port");
  }
  ~TTestServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  TTestServer(const TTestServer&) = delete;
  TTestServer& operator=(const TTestServer&) = delete;

  S* operator->() { return &server_; }

  // Serves from now on; returns once the server accepts connections.
  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path = "") const {
    const bool tls = std::is_same_v<S, httplib::SSLServer>;
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  S server_;
  int port_ = 0;
  std::thread thread_;
};

// An address on 127.0.0.1 where nothing listens: a port that was free a moment ago.
inline std::string UnreachableUrl(const std::string& scheme = "https") {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return scheme + "://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace quorrin::testutil
