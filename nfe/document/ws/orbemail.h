#pragma once
// The e-mail component a document component sends through, and the link to one it does not own.
#include <QByteArray>
#include <QString>
#include <memory>

namespace vd::nfe {

// The operations of an e-mail component that the document layer uses.
class TOrbeMail {
 public:
  TOrbeMail() = default;
  // A copy is another component with a life of its own.
  TOrbeMail(const TOrbeMail&) : vida_(std::make_shared<const int>(0)) {}
  TOrbeMail& operator=(const TOrbeMail&) { return *this; }
  virtual ~TOrbeMail() = default;
  // Lets the components linked to it see that it is gone.
  std::weak_ptr<const void> Vida() const { return vida_; }
  virtual void Limpar() = 0;
  virtual void AdicionarDestinatario(const QString& endereco) = 0;
  virtual void AdicionarCopia(const QString& endereco) = 0;
  virtual void DefinirAssunto(const QString& assunto) = 0;
  virtual void DefinirCorpo(const QString& html, const QString& texto) = 0;
  virtual void LimparAnexos() = 0;
  virtual void AnexarDados(const QByteArray& dados, const QString& nome) = 0;
  virtual void AnexarArquivo(const QString& arquivo) = 0;
  virtual void Enviar() = 0;

 private:
  std::shared_ptr<const int> vida_ = std::make_shared<const int>(0);
};

// The link of a document component to an e-mail component it does not own: it reads empty again
// once that component is destroyed, so a sending never reaches a component that no longer exists.
class LigacaoMail {
 public:
  LigacaoMail& operator=(TOrbeMail* mail) {
    mail_ = mail;
    vida_ = mail ? mail->Vida() : std::weak_ptr<const void>();
    return *this;
  }
  TOrbeMail* get() const { return mail_ && !vida_.expired() ? mail_ : nullptr; }
  TOrbeMail* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  TOrbeMail* mail_ = nullptr;
  std::weak_ptr<const void> vida_;
};

}  // namespace vd::nfe
