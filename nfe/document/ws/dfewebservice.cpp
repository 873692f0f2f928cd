/*
 * Runs one web service call as a sequence of virtual steps. Processar settles URL, Servico and
 * SoapAction, has DadosMsg built and wrapped into EnvelopeSoap, saves it, posts it, lets
 * TratarResposta read the answer, then logs and saves the reply. The steps share data through the
 * object's fields, so their order matters: the envelope takes Servico as its namespace, and the
 * post needs all three. Base versions of steps that a service has to supply just report that they
 * are not implemented. Two free functions decode the reply and cut an element's content out of it.
 */
#include "nfe/document/ws/dfewebservice.h"

#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/ws/orbedfe.h"
#include "platform/core/clock.h"

namespace vd::nfe {

// Owner and settings are kept as references, so the component must outlive the call object. The
// attributes declare the prefix "soap12", which has to match VersaoSoap: changing one without the
// other leaves the envelope's prefix undeclared.
TDFeWebService::TDFeWebService(TOrbeDFe& owner) : owner_(owner), cfg_(owner.ConfiguracoesBase()) {
  AtributosEnvelope = QStringLiteral(
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
}

QString TDFeWebService::NamespaceWsdl() const {
  return owner_.NamespaceLayout() + QStringLiteral("/wsdl/");
}

// One function object for the whole program, returned by reference so that a caller can assign to
// it. It starts empty, and RegistrarLog tests for that before calling it.
TDFeWebService::Exibidor& TDFeWebService::ExibidorMensagem() {
  static Exibidor e;
  return e;
}

// The component gets each non-empty text first. The user sees it only if the component did not
// mark it as handled, the caller asked for display, Visualizar is on and a display function is
// registered.
void TDFeWebService::RegistrarLog(const QString& texto, bool exibir) {
  if (texto.isEmpty()) return;
  bool tratado = false;
  owner_.RegistrarLog(texto, tratado);
  if (!tratado && exibir && cfg_.WebServices().Visualizar && ExibidorMensagem()) ExibidorMensagem()(texto);
}

void TDFeWebService::LevantarErro(const QString& texto, const std::exception* e) {
  owner_.LevantarErro(texto, e);
}

// Each value is checked right after the step that should set it, so the report names the first
// thing lacking and the class concerned.
void TDFeWebService::PrepararServico() {
  DefinirURL();
  if (URL.isEmpty()) Reportar(QStringLiteral("URL não definida para: ") + ClassName());
  DefinirServicoEAction();
  if (Servico.isEmpty()) Reportar(QStringLiteral("Servico não definido para: ") + ClassName());
  if (SoapAction.isEmpty()) Reportar(QStringLiteral("SoapAction não definido para: ") + ClassName());
}

// The fields are emptied before reporting, so values from an earlier call can't be taken for this
// one's.
void TDFeWebService::DefinirServicoEAction() {
  Servico.clear();
  SoapAction.clear();
  Reportar(QStringLiteral("DefinirServicoEAction não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirURL() {
  Reportar(QStringLiteral("DefinirURL não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirDadosMsg() {
  DadosMsg.clear();
  Reportar(QStringLiteral("DefinirDadosMsg não implementado para: ") + ClassName());
}

bool TDFeWebService::TratarResposta() {
  Reportar(QStringLiteral("TratarResposta não implementado para: ") + ClassName());
  return false;
}

QString TDFeWebService::GerarVersaoDadosSoap() {
  Reportar(QStringLiteral("GerarVersaoDadosSoap não implementado para: ") + ClassName());
  return {};
}

// Uses the configured state's numeric code: with the default state SP the element holds 35.
QString TDFeWebService::MontarUFSoap() {
  return QStringLiteral("<cUF>%1</cUF>").arg(cfg_.WebServices().UFCodigo());
}

// Fourteen digits, year down to second on a 24-hour clock. Request and reply each ask for their
// own, so the two files of one call can differ in prefix.
QString TDFeWebService::PrefixoArquivo() {
  return vd::clock().now().toString(QStringLiteral("yyyyMMddhhmmss"));
}

void TDFeWebService::MontarEnvelopeSoap() {
  QString e = u'<' + VersaoSoap + QStringLiteral(":Envelope ") + AtributosEnvelope + u'>';
  // An empty ElementoCabecalho leaves the SOAP header out altogether, and MontarCabecalhoSoap is
  // then not called.
  if (!ElementoCabecalho.isEmpty()) {
    e += u'<' + VersaoSoap + QStringLiteral(":Header>");
    e += u'<' + ElementoCabecalho + QStringLiteral(" xmlns=\"") + Servico + QStringLiteral("\">");
    e += MontarCabecalhoSoap();
    e += QStringLiteral("</") + ElementoCabecalho + u'>';
    e += QStringLiteral("</") + VersaoSoap + QStringLiteral(":Header>");
  }
  e += u'<' + VersaoSoap + QStringLiteral(":Body>");
  e += u'<' + ElementoCorpo + QStringLiteral(" xmlns=\"") + Servico + QStringLiteral("\">");
  // The body is inserted as it stands, without escaping, so DadosMsg must be well-formed XML with
  // no XML declaration of its own.
  e += DadosMsg;
  e += QStringLiteral("</") + ElementoCorpo + u'>';
  e += QStringLiteral("</") + VersaoSoap + QStringLiteral(":Body>");
  e += QStringLiteral("</") + VersaoSoap + QStringLiteral(":Envelope>");
  EnvelopeSoap = e;
}

// Two separate switches apply: the general one saves the bare body, the web services one the full
// envelope with "-soap" in its name. An empty PrefixoEnvio turns both off. The texts come from the
// ParaArquivo methods, which a service overrides when its message holds a secret.
void TDFeWebService::GravarRequisicao() {
  if (PrefixoEnvio.isEmpty()) return;
  const QString prefixo = PrefixoArquivo();
  if (cfg_.GeralBase().Salvar)
    owner_.GravarArquivo(prefixo + u'-' + PrefixoEnvio + QStringLiteral(".xml"), DadosMsgParaArquivo());
  if (cfg_.WebServices().Salvar)
    owner_.GravarArquivo(prefixo + u'-' + PrefixoEnvio + QStringLiteral("-soap.xml"), EnvelopeParaArquivo());
}

void TDFeWebService::GravarResposta() {
  if (PrefixoResposta.isEmpty()) return;
  const QString prefixo = PrefixoArquivo();
  if (cfg_.GeralBase().Salvar)
    owner_.GravarArquivo(prefixo + u'-' + PrefixoResposta + QStringLiteral(".xml"), GetRetornoDados());
  if (cfg_.WebServices().Salvar)
    owner_.GravarArquivo(prefixo + u'-' + PrefixoResposta + QStringLiteral("-soap.xml"), GetRetornoSoap());
}

// Posts the envelope, again for as long as the hook asks. No attempt limit is applied here, so the
// hook must stop asking at some point.
void TDFeWebService::TransmitirEnvelope() {
  RetornoDados.clear();
  RetornoSoap.clear();
  // A signed envelope is left exactly as it is. Otherwise the declaration is added unless the
  // first 50 characters already name UTF-8 in some letter case, so a message never gets two.
  if (!OrbeDFeUtil::XmlEstaAssinado(EnvelopeSoap) &&
      !EnvelopeSoap.left(50).toLower().contains(QLatin1String("encoding=\"utf-8\"")))
    EnvelopeSoap = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + EnvelopeSoap;
  TDFeSSL& ssl = owner_.SSL();
  bool retentar = false;
  do {
    retentar = false;
    bool tratado = false;
    // The date is checked before every attempt and outside the inner try, so an expired
    // certificate goes straight to the caller and not to the transmit hook. An invalid date counts
    // as unknown and does not stop the post.
    if (cfg_.Certificados().VerificarValidade) {
      const QDateTime vence = ssl.DataVencimentoCertificado();
      if (vence.isValid() && vd::clock().now() > vence)
        throw EOrbeDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                                vence.toString(QStringLiteral("dd/MM/yyyy")));
    }
    try {
      RetornoSoap = ssl.Enviar(EnvelopeSoap, URL, SoapAction, TipoConteudo);
    } catch (const std::exception&) {
      if (!owner_.OnTransmitError) throw;
      // The hook gets what is saved of the request: a secret of the message stays masked there too.
      owner_.OnTransmitError(ssl.CodigoHTTP(), ssl.CodigoErroInterno(), URL, EnvelopeParaArquivo(), SoapAction,
                             retentar, tratado);
      // If the hook reports the error as handled without asking for a retry, execution goes on
      // with RetornoSoap still empty from the start of the method. TratarResposta must therefore
      // cope with an empty reply.
      if (!retentar && !tratado) throw;
    }
  } while (retentar);
  RetornoSoap = DecodificarRetorno(RetornoSoap);
}

void TDFeWebService::AssinarDadosMsg(const QString& xml, const QString& docElement, const QString& infElement,
                                     const QString& textoErro) {
  try {
    DadosMsg = owner_.SSL().Assinar(xml, docElement, infElement);
  } catch (const std::exception& e) {
    // The layer's own exception supplies its text through Message. For other exceptions what() is
    // read in the local 8-bit encoding.
    const auto* d = dynamic_cast<const EOrbeDFeException*>(&e);
    QString t = textoErro;
    if (!t.isEmpty()) t += QStringLiteral("\r\n");
    LevantarErro(t + (d ? d->Message() : QString::fromLocal8Bit(e.what())));
  }
}

bool TDFeWebService::Processar() {
  PrepararServico();
  // The destructor calls EncerrarServico on every way out from here, by return or by exception,
  // but not when PrepararServico itself fails. An override must not throw, because an exception
  // leaving a destructor ends the program.
  struct Encerrar {
    TDFeWebService* s;
    ~Encerrar() { s->EncerrarServico(); }
  } encerrar{this};
  // Building, wrapping and saving the request report their own errors (logged once already, such
  // as a failed signing): those reach the caller unchanged. Only the post and the reading of the
  // reply are wrapped in the call's own error text; so is any other failure of the request's
  // building, so that callers still meet nothing but the layer's own exception.
  try {
    DefinirDadosMsg();
    MontarEnvelopeSoap();
    GravarRequisicao();
  } catch (const EOrbeDFeException&) {
    throw;
  } catch (const std::exception& e) {
    LevantarErro(TextoErro(e), &e);
    return false;
  }
  bool ok = false;
  try {
    TransmitirEnvelope();
    // A false result is not an error: the reply is still logged and saved, and false goes back to
    // the caller. A failure while logging or saving, however, is reported like a failed post.
    ok = TratarResposta();
    RegistrarLog(TextoLog(), true);
    GravarResposta();
  } catch (const std::exception& e) {
    ok = false;
    LevantarErro(TextoErro(e), &e);
  }
  return ok;
}

QString DecodificarRetorno(const QString& texto) {
  QString t = texto;
  static const std::pair<const char*, const char*> kEntidades[] = {
      {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&#39;", "'"},    {"&aacute;", "á"},
      {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"}, {"&Atilde;", "Ã"}, {"&agrave;", "à"},
      {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"}, {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"},
      {"&Iacute;", "Í"}, {"&oacute;", "ó"}, {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},
      {"&Ocirc;", "Ô"},  {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
      {"&Ccedil;", "Ç"}, {"&apos;", "'"}};
  // Pairs are applied in table order, each to the result of the one before. The ampersand comes
  // first, so text escaped twice, such as an embedded XML reply, is opened in a single call.
  for (const auto& [de, para] : kEntidades) t.replace(QString::fromUtf8(de), QString::fromUtf8(para));
  return t;
}

QString ConteudoElemento(const QString& xml, const QString& nome) {
  // "<nome" or "<prefixo:nome" followed by ">" or a blank; the content ends at the matching close.
  const QString alvo = nome.toLower();
  // Searching runs on a lower-case copy, while the result is cut from the original at the same
  // positions, so the content keeps its letter case.
  const QString lower = xml.toLower();
  qsizetype from = 0;
  while (true) {
    const qsizetype lt = lower.indexOf(u'<', from);
    if (lt < 0) return {};
    qsizetype i = lt + 1;
    qsizetype fimNome = i;
    // Stopping at a slash makes a closing tag yield an empty name, which can't match a real one,
    // and lets a self-closing tag yield its bare name.
    while (fimNome < lower.size() && lower[fimNome] != u'>' && !lower[fimNome].isSpace() && lower[fimNome] != u'/')
      ++fimNome;
    const QString tag = lower.mid(i, fimNome - i);
    const QString local = tag.contains(u':') ? tag.section(u':', 1) : tag;
    if (local == alvo && !tag.startsWith(u'/')) {
      const qsizetype gt = lower.indexOf(u'>', fimNome);
      if (gt < 0) return {};
      // A self-closing element has no content, so it gives the same empty text as a missing one.
      if (lower[gt - 1] == u'/') return {};
      // The close is sought with the prefix of the opening tag. For "ns:cStat" holding 107 the
      // search is for the close of "ns:cstat", and "107" is returned.
      const QString fecha = QStringLiteral("</") + tag;
      qsizetype fim = lower.indexOf(fecha, gt);
      while (fim >= 0) {
        const QChar c = fim + fecha.size() < lower.size() ? lower[fim + fecha.size()] : QChar(u'>');
        // The character after the name must end it. Otherwise the close of "infProt" would be
        // accepted as the close of "inf". The end of the text counts as an ending too.
        if (c == u'>' || c.isSpace()) break;
        fim = lower.indexOf(fecha, fim + 1);
      }
      if (fim < 0) return {};
      return xml.mid(gt + 1, fim - gt - 1);
    }
    // Moves just past this "<", so elements nested inside a non-matching one are examined as well.
    from = lt + 1;
  }
}

}  // namespace vd::nfe
