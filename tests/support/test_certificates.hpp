#pragma once
// A throw-away certificate authority for TLS tests, made with the openssl command-line tool in a fresh
// temporary folder that the destructor removes. It signs one server certificate for a host name of the
// test's choice, so that a client trusting only this CA (SSL_CERT_FILE or SSL_CERT_DIR) verifies a
// loopback server exactly as it would a real one.
//
//   TestCertificateAuthority ca("api.velka.test");
//   ASSERT_TRUE(ca.ok()) << ca.error();
//   TestHttpServer server({.tls = ca.server_certificate()});
//   ... client with SSL_CERT_FILE = ca.ca_file() and CONNECT_TO = server.connect_to_entry() ...

#include <string>

namespace velka::test {

struct ServerCertificate {
    std::string host;        // the DNS name in the certificate
    std::string chain_file;  // PEM: the server certificate
    std::string key_file;    // PEM: its private key
};

class TestCertificateAuthority {
  public:
    // The host must be a plain DNS name (letters, digits, "-" and ".").
    explicit TestCertificateAuthority(std::string server_host);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    bool ok() const { return error_.empty(); }
    // What went wrong while making the files (openssl's output included).
    const std::string& error() const { return error_; }

    const std::string& ca_file() const { return ca_file_; }  // PEM of the CA certificate
    const std::string& ca_dir() const { return ca_dir_; }    // a folder with the CA under its hash name
    ServerCertificate server_certificate() const { return server_; }

  private:
    std::string dir_;
    std::string ca_file_;
    std::string ca_dir_;
    ServerCertificate server_;
    std::string error_;
};

}  // namespace velka::test
