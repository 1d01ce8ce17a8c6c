/*
 * Makes a throw-away CA and one server certificate by running the openssl tool through `sh`,
 * inside a fresh mkdtemp folder. The constructor never throws: every failure is stored in
 * `error_`, which `ok()` and `error()` report, and the paths are filled in before openssl runs.
 * The host is checked to be a plain DNS name first, because it ends up in both the shell command
 * and an openssl extension file. The script's output goes to a log that becomes part of the error,
 * and the destructor removes the whole folder.
 */
#include "support/test_certificates.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velka::test {

namespace {

// Only ASCII letters, digits, '-' and '.' pass, and empty is rejected. No quote, space or shell
// character can reach the command line. Label structure is not checked, so ".." or "-a" pass.
bool is_plain_dns_name(const std::string& host) {
    if (host.empty()) return false;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

// Reads the whole file as text. A file that cannot be opened gives "".
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority(std::string server_host) {
    namespace fs = std::filesystem;
    if (!is_plain_dns_name(server_host)) {
        error_ = "not a plain DNS name: " + server_host;
        return;
    }
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of `pattern`.
    std::string pattern = (fs::temp_directory_path() / "velka-test-ca-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot create a temporary folder";
        return;
    }
    // `dir_` is set only after mkdtemp succeeds, so the destructor removes only a folder that this
    // object made.
    dir_ = pattern;
    const fs::path dir(dir_);
    ca_file_ = (dir / "ca.pem").string();
    ca_dir_ = (dir / "ca-dir").string();
    // These paths are set even if openssl later fails. In that case they name files that may not
    // exist, so callers must check `ok()` first.
    server_ = {server_host, (dir / "server.pem").string(), (dir / "server.key").string()};

    {
        // The inner block closes and flushes the file before openssl reads it through `-extfile`.
        std::ofstream ext(dir / "server.ext");
        ext << "subjectAltName=DNS:" << server_host << "\n"
            << "basicConstraints=critical,CA:FALSE\n"
            << "keyUsage=critical,digitalSignature\n"
            << "extendedKeyUsage=serverAuth\n";
    }
    // Every path is inside our own mkdtemp folder and the host was checked above, so the command line
    // carries no text from outside.
    const std::string script =
        "set -e; cd '" + dir_ +
        "'; "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out "
        "ca.pem "
        "-days 2 -subj '/CN=Velka Test CA' -addext 'basicConstraints=critical,CA:TRUE' "
        "-addext 'keyUsage=critical,keyCertSign,cRLSign'; "
        "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key "
        "-out server.csr -subj '/CN=" +
        server_host +
        "'; "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
        "-extfile server.ext -out server.pem; "
        "mkdir ca-dir; cp ca.pem ca-dir/; openssl rehash ca-dir";
    // The script sits in double quotes with single-quoted paths inside it. `set -e` stops it at
    // the first failing step, so `system` returns nonzero, and stdout and stderr both go to
    // openssl.log for the error text.
    const std::string command = "sh -c \"" + script + "\" >'" + dir_ + "/openssl.log' 2>&1";
    if (std::system(command.c_str()) != 0) {
        error_ = "openssl failed: " + read_file(dir / "openssl.log");
    }
}

// Nothing to remove when mkdtemp never succeeded. The error_code overload keeps the destructor
// from throwing.
TestCertificateAuthority::~TestCertificateAuthority() {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace velka::test
