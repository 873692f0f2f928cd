#pragma once
// One running sale program per user: a second start asks the first to come to the front and ends.
// It never ends another process.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace riziza {

class InstanciaUnica : public QObject {
  Q_OBJECT
 public:
  explicit InstanciaUnica(const QString& nome, QObject* parent = nullptr);
  ~InstanciaUnica() override;
  // True for the first instance (it then listens); false when another one runs and was asked to come
  // to the front.
  bool tornaPrimeira();
  QString nomeServidor() const { return nome_; }

 signals:
  void ativacaoPedida();

 private:
  QString nome_;
  std::unique_ptr<QLocalServer> servidor_;
};

}  // namespace riziza
