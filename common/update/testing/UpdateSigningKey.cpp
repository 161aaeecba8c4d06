/*
 * Makes a fresh Ed25519 key pair with OpenSSL, hands out its public half as PEM text and signs
 * byte strings with its private half.
 */
#include "UpdateSigningKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace cv::testing {

UpdateSigningKey::UpdateSigningKey()
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &m_key);
    EVP_PKEY_CTX_free(ctx);
}

UpdateSigningKey::~UpdateSigningKey()
{
    EVP_PKEY_free(m_key);
}

QByteArray UpdateSigningKey::PublicPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so they are copied before it is freed.
    QByteArray pem(data, int(n));
    BIO_free(bio);
    return pem;
}

QByteArray UpdateSigningKey::Sign(const QByteArray& bytes) const
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, hence the nulls and the one-shot call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
    QByteArray signature(64, '\0');
    size_t length = 64;
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
        reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    EVP_MD_CTX_free(ctx);
    return signature;
}

} // namespace cv::testing
