#pragma once

#include <QByteArray>

struct evp_pkey_st;

namespace cv::testing {

// An Ed25519 key pair made for one test, standing in for the release key:
// its public half as the program folder carries it (PEM), and signatures as
// the update list's signature file holds them (64 bytes).
class UpdateSigningKey final {
public:
    UpdateSigningKey();
    ~UpdateSigningKey();
    UpdateSigningKey(const UpdateSigningKey&) = delete;
    UpdateSigningKey& operator=(const UpdateSigningKey&) = delete;

    QByteArray PublicPem() const;
    QByteArray Sign(const QByteArray& bytes) const;

private:
    evp_pkey_st* m_key = nullptr;
};

} // namespace cv::testing
