#include "nfe/document/sat/orbesat.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QVariant>

namespace vd::nfe {

namespace {

// The fifteen functions of the published SAT interface, in the order they are looked up.
const char* const kFuncoes[] = {"AssociarAssinatura",
                                "AtivarSAT",
                                "AtualizarSoftwareSAT",
                                "BloquearSAT",
                                "CancelarUltimaVenda",
                                "ComunicarCertificadoICPBRASIL",
                                "ConfigurarInterfaceDeRede",
                                "ConsultarNumeroSessao",
                                "ConsultarSAT",
                                "ConsultarStatusOperacional",
                                "DesbloquearSAT",
                                "EnviarDadosVenda",
                                "ExtrairLogs",
                                "TesteFimAFim",
                                "TrocarCodigoDeAtivacao"};

// On this platform both conventions of the Windows libraries are the C one; the model text tells them apart.
class TOrbeSATDinamico : public TOrbeSATClass {
 public:
  TOrbeSATDinamico(TOrbeSAT& owner, const QString& modelo) : TOrbeSATClass(owner, modelo) {}

  void Inicializar() override {
    const QString caminho = owner_.NomeDLL();
    if (!QFileInfo(caminho).isFile()) throw EOrbeSATErro(u"Arquivo não encontrado: "_qs + caminho);
    if (!lib_.isLoaded() && !lib_.load(QFileInfo(caminho).absoluteFilePath()))
      throw EOrbeSATErro(u"Erro ao carregar a biblioteca: "_qs + caminho);
    for (const char* f : kFuncoes) {
      if (funcoes_.contains(QString::fromLatin1(f))) continue;
      void* p = lib_.resolve(f);
      if (!p)
        throw EOrbeSATErro(
            QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2").arg(QString::fromLatin1(f), caminho));
      funcoes_.insert(QString::fromLatin1(f), p);
    }
  }
  void DesInicializar() override {
    funcoes_.clear();
    lib_.unload();
  }

  QString Chamar(const QString& op, const QList<QVariant>& a) override {
    void* f = funcoes_.value(op);
    if (!f) ErroAbstract(op);
    // Texts go as the bytes of the program's text, unchanged; integers as 32-bit values.
    std::vector<QByteArray> textos;
    auto t = [&](int i) {
      textos.push_back(a[i].toString().toUtf8());
      return textos.back().constData();
    };
    auto n = [&](int i) { return int32_t(a[i].toInt()); };
    using S = const char*;
    const char* r = nullptr;
    switch (a.size()) {
      case 1:
        r = reinterpret_cast<S (*)(int32_t)>(f)(n(0));
        break;
      case 2:
        r = reinterpret_cast<S (*)(int32_t, S)>(f)(n(0), t(1));
        break;
      case 3:
        r = reinterpret_cast<S (*)(int32_t, S, S)>(f)(n(0), t(1), t(2));
        break;
      case 4:
        r = reinterpret_cast<S (*)(int32_t, S, S, S)>(f)(n(0), t(1), t(2), t(3));
        break;
      case 5:  // AtivarSAT: number, sub-command, code, CNPJ, state code
        r = reinterpret_cast<S (*)(int32_t, int32_t, S, S, int32_t)>(f)(n(0), n(1), t(2), t(3), n(4));
        break;
      default:
        ErroAbstract(op);
    }
    return r ? QString::fromUtf8(r) : QString();
  }

 private:
  vd::Plugin lib_;
  QHash<QString, void*> funcoes_;
};

QStringList partes(const QString& resposta) {
  return resposta.split(u'|');
}

}  // namespace

void TOrbeSATClass::ErroAbstract(const QString& operacao) const {
  throw EOrbeSATErro(
      u"Procedure: "_qs + operacao + u" \r\n não implementada para o SAT: "_qs + modelo_ +
      u"\r\n\r\nEsse SAT não oferece a operação.\r\nEscolha o modelo dinâmico com a biblioteca do fabricante."_qs);
}

QString TOrbeSATClass::Chamar(const QString& operacao, const QList<QVariant>&) {
  ErroAbstract(operacao);
}

TOrbeSAT::TOrbeSAT() : driver_(std::make_unique<TOrbeSATClass>(*this)) {}
TOrbeSAT::~TOrbeSAT() {
  driver_->DesInicializar();
}

void TOrbeSAT::SetModelo(TOrbeSATModelo m) {
  if (m == modelo_) return;
  if (inicializado_) throw EOrbeSATErro(u"Não é possível mudar o Modelo com o SAT Inicializado"_qs);
  driver_->DesInicializar();
  if (m == satDinamico_cdecl)
    driver_ = std::make_unique<TOrbeSATDinamico>(*this, u"Emulador_SAT_Dinamico_cdecl"_qs);
  else if (m == satDinamico_stdcall)
    driver_ = std::make_unique<TOrbeSATDinamico>(*this, u"Emulador_SAT_Dinamico"_qs);
  else
    driver_ = std::make_unique<TOrbeSATClass>(*this);
  modelo_ = m;
}

void TOrbeSAT::SetNomeDLL(const QString& caminho) {
  QString c = caminho.trimmed();
  if (c.isEmpty() || c.endsWith(u'/') || c.endsWith(u'\\') || c.endsWith(u':')) {
    if (!c.isEmpty() && !c.endsWith(u'/') && !c.endsWith(u'\\')) c += u'/';
    c += u"SAT.DLL"_qs;
  }
  nomeDLL_ = c;
}

void TOrbeSAT::Inicializar() {
  if (inicializado_) return;
  driver_->Inicializar();
  inicializado_ = true;
}

void TOrbeSAT::DesInicializar() {
  driver_->DesInicializar();
  inicializado_ = false;
}

QString TOrbeSAT::chamar(const QString& operacao, const QList<QVariant>& argumentos) {
  if (!inicializado_) throw EOrbeSATErro(u"SAT não inicializado"_qs);
  // A new number for every exchange, as the device refuses one it has already seen.
  numeroSessao_ = int(QRandomGenerator::global()->bounded(100000, 999999));
  QList<QVariant> a{numeroSessao_};
  a += argumentos;
  return driver_->Chamar(operacao, a);
}

QString TOrbeSAT::AtivarSAT(int subComando, const QString& cnpj, int cUF) {
  return chamar(u"AtivarSAT"_qs, {subComando, GetcodigoDeAtivacao(), cnpj, cUF});
}

QString TOrbeSAT::ConsultarSAT() {
  return chamar(u"ConsultarSAT"_qs, {});
}

QString TOrbeSAT::ConsultarStatusOperacional() {
  return chamar(u"ConsultarStatusOperacional"_qs, {GetcodigoDeAtivacao()});
}

QString TOrbeSAT::EnviarDadosVenda(const QString& dadosVenda) {
  const QString r = chamar(u"EnviarDadosVenda"_qs, {GetcodigoDeAtivacao(), dadosVenda});
  const QStringList p = partes(r);
  if (p.value(1) != u"06000"_qs) throw EOrbeSATErro(p.value(1) + u" - "_qs + p.value(3));
  dfeCFe::LerTextoXML(CFe, QString::fromUtf8(QByteArray::fromBase64(p.value(6).toLatin1())));
  return r;
}

QString TOrbeSAT::CancelarUltimaVenda(const QString& chave, const QString& dadosCancelamento) {
  const QString r = chamar(u"CancelarUltimaVenda"_qs, {GetcodigoDeAtivacao(), chave, dadosCancelamento});
  const QStringList p = partes(r);
  if (p.value(1) != u"07000"_qs) throw EOrbeSATErro(p.value(1) + u" - "_qs + p.value(3));
  CFeCancXML = QString::fromUtf8(QByteArray::fromBase64(p.value(6).toLatin1()));
  return r;
}

}  // namespace vd::nfe
