/*
 * Runs the operations of a SAT device through its maker's library and turns the replies into
 * documents, status values and exceptions. Public operations go to chamar, directly or through
 * chamarComSucesso, which also checks the reply's code. chamar takes a session number, calls the
 * current driver, logs the result, lets an event handler change the reply and stores it. The base
 * driver refuses operations, while TOrbeSATDinamico finds them by name in the library. Model and
 * library path must be set before Inicializar, and operations throw until it has succeeded.
 */
#include "nfe/document/sat/orbesat.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVariant>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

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

  // Looks up every function in advance, so a library that lacks one is refused here and not in the
  // middle of a sale.
  void Inicializar() override {
    const QString caminho = owner_.NomeDLL();
    // Tested before loading, so a wrong path is reported as a missing file and not as a load
    // failure.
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
  // Drops the function pointers together with the library, because they point into code that is
  // gone once it is unloaded.
  void DesInicializar() override {
    funcoes_.clear();
    lib_.unload();
  }

  // Describes the arguments as a string of kinds and casts the function pointer to the C signature
  // that matches. ConsultarSAT, with only the session number, gives "n"; AtivarSAT, with session,
  // subcommand, code, CNPJ and state, gives "nnttn". An operation with a new combination needs its
  // own branch here, or it is refused.
  QString Chamar(const QString& op, const QList<QVariant>& a) override {
    void* f = funcoes_.value(op);
    // Catches an unknown name, and any name while the table is empty; ErroAbstract throws, so f is
    // not null below.
    if (!f) ErroAbstract(op);
    // Texts go as the bytes of the program's text, unchanged; integers as 32-bit values.
    std::vector<QByteArray> textos;
    // The vector owns the encoded bytes until the call returns. It may grow while the arguments
    // are being prepared, but moving a QByteArray keeps its data where it was, so pointers already
    // handed out stay valid.
    auto t = [&](int i) {
      textos.push_back(a[i].toString().toUtf8());
      return textos.back().constData();
    };
    auto n = [&](int i) { return int32_t(a[i].toInt()); };
    using S = const char*;
    using N = int32_t;
    // The argument kinds of the call (n: integer, t: text) pick the function's signature.
    QByteArray tipos;
    // Only a QVariant that holds an int counts as a number. Everything else goes as text, so
    // callers must pass numbers as int and not as a wider type.
    for (const QVariant& v : a) tipos += v.typeId() == QMetaType::Int ? 'n' : 't';
    const char* r = nullptr;
    if (tipos == "n")
      r = reinterpret_cast<S (*)(N)>(f)(n(0));
    else if (tipos == "nt")
      r = reinterpret_cast<S (*)(N, S)>(f)(n(0), t(1));
    else if (tipos == "ntt")
      r = reinterpret_cast<S (*)(N, S, S)>(f)(n(0), t(1), t(2));
    else if (tipos == "nttt")
      r = reinterpret_cast<S (*)(N, S, S, S)>(f)(n(0), t(1), t(2), t(3));
    else if (tipos == "nnttn")
      r = reinterpret_cast<S (*)(N, N, S, S, N)>(f)(n(0), n(1), t(2), t(3), n(4));
    else if (tipos == "ntn")
      r = reinterpret_cast<S (*)(N, S, N)>(f)(n(0), t(1), n(2));
    else if (tipos == "ntntt")
      r = reinterpret_cast<S (*)(N, S, N, S, S)>(f)(n(0), t(1), n(2), t(3), t(4));
    else
      ErroAbstract(op);
    // Copies the text out of the library's memory. A null reply becomes an empty string, which has
    // no code and so fails a success check.
    return r ? QString::fromUtf8(r) : QString();
  }

 private:
  vd::Plugin lib_;
  QHash<QString, void*> funcoes_;
};

// Empty fields are kept, so positions stay fixed: "123|06000||ok" has its code at index 1 and "ok"
// at index 3.
QStringList partes(const QString& resposta) {
  return resposta.split(u'|');
}

}  // namespace

void TOrbeSATClass::ErroAbstract(const QString& operacao) const {
  throw EOrbeSATErro(
      u"Procedure: "_qs + operacao + u" \r\n não implementada para o SAT: "_qs + modelo_ +
      u"\r\n\r\nEsse SAT não oferece a operação.\r\nEscolha o modelo dinâmico com a biblioteca do fabricante."_qs);
}

// Needs no return value because ErroAbstract is declared noreturn.
QString TOrbeSATClass::Chamar(const QString& operacao, const QList<QVariant>&) {
  ErroAbstract(operacao);
}

// Starts with the base driver, so driver_ can be used without a null test; its Inicializar throws
// until a model is chosen.
TOrbeSAT::TOrbeSAT() : driver_(std::make_unique<TOrbeSATClass>(*this)) {}
TOrbeSAT::~TOrbeSAT() {
  driver_->DesInicializar();
}

// Choosing the current model again returns before the state test, so it is accepted even while
// initialized. A real change replaces the driver object and needs DesInicializar first.
void TOrbeSAT::SetModelo(TOrbeSATModelo m) {
  if (m == modelo_) return;
  if (inicializado_) throw EOrbeSATErro(u"Não é possível mudar o Modelo com o SAT Inicializado"_qs);
  // Lets go of a library that a failed Inicializar may have left loaded, a case in which
  // inicializado_ is still false.
  driver_->DesInicializar();
  if (m == satDinamico_cdecl)
    driver_ = std::make_unique<TOrbeSATDinamico>(*this, u"Emulador_SAT_Dinamico_cdecl"_qs);
  else if (m == satDinamico_stdcall)
    driver_ = std::make_unique<TOrbeSATDinamico>(*this, u"Emulador_SAT_Dinamico"_qs);
  else
    driver_ = std::make_unique<TOrbeSATClass>(*this);
  modelo_ = m;
}

// A blank path, or one that ends like a folder or drive, gets the default file name: blank gives
// "SAT.DLL" and "C:" gives "C:/SAT.DLL". Other text is kept as a file path after trimming.
void TOrbeSAT::SetNomeDLL(const QString& caminho) {
  QString c = caminho.trimmed();
  if (c.isEmpty() || c.endsWith(u'/') || c.endsWith(u'\\') || c.endsWith(u':')) {
    if (!c.isEmpty() && !c.endsWith(u'/') && !c.endsWith(u'\\')) c += u'/';
    c += u"SAT.DLL"_qs;
  }
  nomeDLL_ = c;
}

// A second call does nothing. The flag is set only once the driver has succeeded, so after an
// error, which is logged and thrown on, the call can be repeated.
void TOrbeSAT::Inicializar() {
  if (inicializado_) return;
  resposta_.clear();
  try {
    driver_->Inicializar();
  } catch (const EOrbeSATErro& e) {
    GravarLog(u"ERRO: "_qs + e.Message());
    throw;
  }
  inicializado_ = true;
}

void TOrbeSAT::DesInicializar() {
  driver_->DesInicializar();
  inicializado_ = false;
}

// Every exchange with the device passes through here. When the driver throws, resposta_ keeps the
// previous reply, since it is assigned only at the end.
QString TOrbeSAT::chamar(const QString& operacao, const QList<QVariant>& argumentos) {
  if (!inicializado_) throw EOrbeSATErro(u"SAT não inicializado"_qs);
  // A new number for every exchange, as the device refuses one it has already seen.
  numeroSessao_ = int(QRandomGenerator::global()->bounded(100000, 999999));
  // The number drawn lies between 100000 and 999998, as bounded excludes its upper end. The
  // handler runs before the number is used, so the file name, the call and the log agree on it.
  if (OnGetNumeroSessao) OnGetNumeroSessao(numeroSessao_);
  const bool comDados = operacao == u"EnviarDadosVenda"_qs || operacao == u"CancelarUltimaVenda"_qs;
  // Saved before the call, so the data sent is kept even when the exchange fails. Both operations
  // have the document as their last argument.
  if (comDados && ConfigArquivos.SalvarEnvio)
    salvar([&] { return ConfigArquivos.ArquivoEnvio(numeroSessao_, operacao, Config.emit_CNPJ); },
           argumentos.last().toString());
  QList<QVariant> a{numeroSessao_};
  a += argumentos;
  QString resposta;
  try {
    resposta = driver_->Chamar(operacao, a);
  } catch (const EOrbeSATErro& e) {
    GravarLog(u"ERRO: "_qs + e.Message());
    throw;
  }
  // The code and message only: the rest of a reply may carry a whole CF-e.
  const QStringList p = partes(resposta);
  // Leaves out field 0 and keeps fields 1 to 3: "123456|10000|ok" is logged as "10000|ok". Bars
  // left at the end by empty fields are cut off.
  QString linha = operacao + u" (sessão "_qs + QString::number(numeroSessao_) + u"): "_qs + p.mid(1, 3).join(u'|');
  while (linha.endsWith(u'|')) linha.chop(1);
  GravarLog(linha);
  // The handler gets the reply by reference after it was logged, so the log shows the device's
  // text, while the stored reply and the success check use the handler's.
  avisar(operacao, argumentos, resposta);
  resposta_ = resposta;
  return resposta;
}

// Picks the event by operation name; an operation without a handler leaves the reply as it is.
// toString also turns the integer asked of ConsultarNumeroSessao into text.
void TOrbeSAT::avisar(const QString& operacao, const QList<QVariant>& argumentos, QString& resposta) {
  const QString dados = argumentos.isEmpty() ? QString() : argumentos.last().toString();
  if (operacao == u"EnviarDadosVenda"_qs && OnEnviarDadosVenda)
    OnEnviarDadosVenda(dados, resposta);
  else if (operacao == u"CancelarUltimaVenda"_qs && OnCancelarUltimaVenda)
    OnCancelarUltimaVenda(dados, resposta);
  else if (operacao == u"ConsultarNumeroSessao"_qs && OnConsultarNumeroSessao)
    OnConsultarNumeroSessao(dados, resposta);
  else if (operacao == u"ConsultarStatusOperacional"_qs && OnConsultaStatusOperacional)
    OnConsultaStatusOperacional(resposta);
  else if (operacao == u"ExtrairLogs"_qs && OnExtrairLogs)
    OnExtrairLogs(resposta);
  else if (operacao == u"ConsultarSAT"_qs && OnConsultarSAT)
    OnConsultarSAT(resposta);
}

void TOrbeSAT::GravarLog(const QString& linha) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(linha, tratado);
  if (tratado || ArqLOG.trimmed().isEmpty()) return;
  QFile f(vd::mapWindowsPath(ArqLOG.trimmed()));
  // A log that cannot be written has nowhere to say so; the operation goes on.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  // Lines are written in Windows-1252 and end in CR LF, so the log must not be read as UTF-8.
  f.write(vd::cp1252::encode(vd::clock().now().toString(u"dd/MM/yyyy HH:mm:ss"_qs) + u" - "_qs + linha + u"\r\n"_qs));
}

// The path arrives as a function so that working it out also happens inside the try. An
// EOrbeSATErro from either step is logged and goes no further; other exception types pass through.
void TOrbeSAT::salvar(const std::function<QString()>& arquivo, const QString& xml) {
  try {
    SalvarArquivoSAT(arquivo(), xml);
  } catch (const EOrbeSATErro& e) {
    GravarLog(u"ERRO: "_qs + e.Message());
  }
}

// Calls chamar directly, so a refusal by the device does not throw and the caller must read the
// code in the reply. ConsultarSAT and ConsultarNumeroSessao work the same way.
QString TOrbeSAT::AtivarSAT(int subComando, const QString& cnpj, int cUF) {
  return chamar(u"AtivarSAT"_qs, {subComando, GetcodigoDeAtivacao(), cnpj, cUF});
}

QString TOrbeSAT::ConsultarSAT() {
  return chamar(u"ConsultarSAT"_qs, {});
}

QString TOrbeSAT::chamarComSucesso(const QString& operacao, const QList<QVariant>& argumentos, const QString& sucesso,
                                   QStringList* campos) {
  const QString resposta = chamar(operacao, argumentos);
  const QStringList p = partes(resposta);
  // Missing fields read as empty text, so a short or empty reply also counts as a refusal. The
  // fields reach campos only on success.
  if (p.value(1) != sucesso) {
    // Sales and cancellations put a SEFAZ code before their message.
    const bool comCodigoSefaz = sucesso == u"06000"_qs || sucesso == u"07000"_qs || sucesso == u"09000"_qs;
    // For a sale, "123|06099|0000|Erro" throws "06099 - Erro"; other operations take the message
    // from field 2.
    throw EOrbeSATErro(p.value(1) + u" - "_qs + p.value(comCodigoSefaz ? 3 : 2));
  }
  if (campos) *campos = p;
  return resposta;
}

QString TOrbeSAT::ConsultarStatusOperacional() {
  QStringList p;
  const QString r = chamarComSucesso(u"ConsultarStatusOperacional"_qs, {GetcodigoDeAtivacao()}, u"10000"_qs, &p);
  // Filled by fixed positions in the reply, some of which are skipped. A short reply leaves the
  // missing texts empty and the state 0; a refused call has thrown by now and leaves Status as it
  // was.
  TOrbeSATStatus& s = Status;
  s.NSERIE = p.value(5);
  s.TIPO_LAN = p.value(6);
  s.LAN_IP = p.value(7);
  s.LAN_MASK = p.value(9);
  s.LAN_GW = p.value(10);
  s.LAN_DNS_1 = p.value(11);
  s.LAN_DNS_2 = p.value(12);
  s.STATUS_LAN = p.value(13);
  s.VER_SB = p.value(18);
  s.VER_LAYOUT = p.value(19);
  s.ULTIMO_CFe = p.value(20);
  s.CERT_VENCIMENTO = p.value(26);
  s.ESTADO_OPERACAO = p.value(27).toInt();
  return r;
}

QString TOrbeSAT::EnviarDadosVenda(const QString& dadosVenda) {
  QStringList p;
  const QString r = chamarComSucesso(u"EnviarDadosVenda"_qs, {GetcodigoDeAtivacao(), dadosVenda}, u"06000"_qs, &p);
  // Field 6 holds the CF-e as Base64 of UTF-8 text. It must be read before saving, because both
  // the file name and the content come from CFe.
  dfeCFe::LerTextoXML(CFe, QString::fromUtf8(QByteArray::fromBase64(p.value(6).toLatin1())));
  if (ConfigArquivos.SalvarCFe) salvar([&] { return ConfigArquivos.ArquivoCFe(CFe); }, CFe.XML);
  return r;
}

QString TOrbeSAT::TesteFimAFim(const QString& dadosVenda) {
  QStringList p;
  const QString r = chamarComSucesso(u"TesteFimAFim"_qs, {GetcodigoDeAtivacao(), dadosVenda}, u"09000"_qs, &p);
  // The test reply carries its CF-e in field 5, not 6. Neither the data sent nor the CF-e is saved
  // to a file here.
  dfeCFe::LerTextoXML(CFe, QString::fromUtf8(QByteArray::fromBase64(p.value(5).toLatin1())));
  return r;
}

QString TOrbeSAT::CancelarUltimaVenda(const QString& chave, const QString& dadosCancelamento) {
  QStringList p;
  const QString r =
      chamarComSucesso(u"CancelarUltimaVenda"_qs, {GetcodigoDeAtivacao(), chave, dadosCancelamento}, u"07000"_qs, &p);
  // Replaces the whole of CFeCanc, including request values the program had set there.
  dfeCFeCanc::LerTextoXML(CFeCanc, QString::fromUtf8(QByteArray::fromBase64(p.value(6).toLatin1())));
  if (ConfigArquivos.SalvarCFeCanc) salvar([&] { return ConfigArquivos.ArquivoCFeCanc(CFeCanc); }, CFeCanc.XML);
  return r;
}

QString TOrbeSAT::CancelarUltimaVenda() {
  // Works on a copy, so defaults filled in for the request do not stay in CFeCanc when the device
  // refuses it.
  dfeCFeCanc::TCFeCanc pedido = CFeCanc;
  if (pedido.ideCNPJ.isEmpty()) pedido.ideCNPJ = Config.ide_CNPJ;
  if (pedido.numeroCaixa == 0) pedido.numeroCaixa = Config.ide_numeroCaixa;
  if (pedido.signAC.isEmpty()) pedido.signAC = GetsignAC();
  return CancelarUltimaVenda(u"CFe"_qs + pedido.chCanc, dfeCFeCanc::GerarXML(pedido));
}

QString TOrbeSAT::AssociarAssinatura(const QString& cnpjValor, const QString& assinaturaCNPJs) {
  return chamarComSucesso(u"AssociarAssinatura"_qs, {GetcodigoDeAtivacao(), cnpjValor, assinaturaCNPJs}, u"13000"_qs);
}

QString TOrbeSAT::AtualizarSoftwareSAT() {
  return chamarComSucesso(u"AtualizarSoftwareSAT"_qs, {GetcodigoDeAtivacao()}, u"14000"_qs);
}

QString TOrbeSAT::BloquearSAT() {
  return chamarComSucesso(u"BloquearSAT"_qs, {GetcodigoDeAtivacao()}, u"16000"_qs);
}

QString TOrbeSAT::DesbloquearSAT() {
  return chamarComSucesso(u"DesbloquearSAT"_qs, {GetcodigoDeAtivacao()}, u"17000"_qs);
}

QString TOrbeSAT::ComunicarCertificadoICPBRASIL(const QString& certificado) {
  return chamarComSucesso(u"ComunicarCertificadoICPBRASIL"_qs, {GetcodigoDeAtivacao(), certificado}, u"05000"_qs);
}

QString TOrbeSAT::ConfigurarInterfaceDeRede() {
  return chamarComSucesso(u"ConfigurarInterfaceDeRede"_qs, {GetcodigoDeAtivacao(), Rede.GerarXML()}, u"12000"_qs);
}

QString TOrbeSAT::ConsultarNumeroSessao(int numero) {
  return chamar(u"ConsultarNumeroSessao"_qs, {GetcodigoDeAtivacao(), numero});
}

QString TOrbeSAT::ExtrairLogs() {
  QStringList p;
  chamarComSucesso(u"ExtrairLogs"_qs, {GetcodigoDeAtivacao()}, u"15000"_qs, &p);
  // Returns the decoded field 5; the full reply remains available from Resposta().
  return QString::fromUtf8(QByteArray::fromBase64(p.value(5).toLatin1()));
}

QString TOrbeSAT::TrocarCodigoDeAtivacao(const QString& codigo, int opcao, const QString& novoCodigo) {
  return chamarComSucesso(u"TrocarCodigoDeAtivacao"_qs,
                          {codigo.isEmpty() ? GetcodigoDeAtivacao() : codigo, opcao, novoCodigo, novoCodigo},
                          u"18000"_qs);
}

QString TRede::GerarXML() const {
  // Escaping keeps characters such as an ampersand in a password or network name from breaking the
  // XML.
  auto el = [](const QString& tag, const QString& v) {
    return u'<' + tag + u'>' + v.toHtmlEscaped() + u"</"_qs + tag + u'>';
  };
  // Both tables are indexed by enum value, so their order must follow TSegSemFio and TTipoLan; a
  // new enumerator needs an entry in the same place.
  static const char* const seguranca[] = {"NONE", "WEP", "WPA-PERSONAL", "WPA-ENTERPRISE"};
  static const char* const lan[] = {"DHCP", "PPPoE", "IPFIX"};
  QString x = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>"_qs;
  x += el(u"tipoInter"_qs, tipoInter == infWIFI ? u"WIFI"_qs : u"ETHE"_qs);
  if (tipoInter == infWIFI) {
    x += el(u"SSID"_qs, SSID) + el(u"seg"_qs, QString::fromLatin1(seguranca[seg]));
    if (seg != segNONE) x += el(u"codigo"_qs, codigo);
  }
  x += el(u"tipoLan"_qs, QString::fromLatin1(lan[tipoLan]));
  if (tipoLan == lanIPFIX)
    x += el(u"lanIP"_qs, lanIP) + el(u"lanMask"_qs, lanMask) + el(u"lanGW"_qs, lanGW) + el(u"lanDNS1"_qs, lanDNS1) +
         el(u"lanDNS2"_qs, lanDNS2);
  if (tipoLan == lanPPPoE) x += el(u"usuario"_qs, usuario) + el(u"senha"_qs, senha);
  // The proxy number is written even when it is 0; its address, port and login follow only for
  // other values.
  x += el(u"proxy"_qs, QString::number(proxy));
  if (proxy != 0)
    x += el(u"proxy_ip"_qs, proxy_ip) + el(u"proxy_porta"_qs, QString::number(proxy_porta)) +
         el(u"proxy_user"_qs, proxy_user) + el(u"proxy_senha"_qs, proxy_senha);
  return x + u"</config>"_qs;
}

}  // namespace vd::nfe
