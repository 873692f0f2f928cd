/*
 * Carries an NF-e or NFC-e from model or text through signing, schema validation, saving, sending,
 * querying and events. Each NotaFiscal holds both a model and its XML text, and the flag doTexto_
 * decides which one counts: while it is set, GerarXML returns the kept text and ignores changes to
 * the model. TNotasFiscais owns the notes and loads them in bulk, and TOrbeNFe owns that list, the
 * service clients and the configuration they share. Sending signs first, validates the signed text
 * next and calls the service last. The link to the DANFE report is kept on both sides, so each
 * clears the other's pointer when it goes.
 */
#include "nfe/document/ws/orbenfe.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "nfe/document/ws/nfewebservices.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/entradadocumento.h"
#include "nfe/document/xml/nfens.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"

namespace vd::nfe {
namespace {

QString campo(const QString& xml, const QString& tag) {
  return ConteudoElemento(xml, tag).trimmed();
}

// Finds the attribute by plain text search in the first tag that starts with the element's name.
// It must follow a space and use double quotes; otherwise the result is empty.
QString atributo(const QString& xml, const QString& elemento, const QString& nome) {
  const qsizetype p = xml.indexOf(u'<' + elemento);
  if (p < 0) return {};
  const qsizetype fim = xml.indexOf(u'>', p);
  const QString tag = xml.mid(p, fim - p);
  const qsizetype a = tag.indexOf(u' ' + nome + QStringLiteral("=\""));
  if (a < 0) return {};
  // Skips the space, the name, the equals sign and the opening quote: for Id that is 2 + 3 = 5
  // characters.
  const qsizetype ini = a + nome.size() + 3;
  return tag.mid(ini, tag.indexOf(u'"', ini) - ini);
}

TDateTime lerDataHora(const QString& s) {
  if (s.isEmpty()) return {};
  QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
  // When the whole text is no valid date and time, its first ten characters are tried as a date,
  // so a bad time part does not lose the day.
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? TDateTime::fromDate(d) : TDateTime{};
  }
  // The moment is converted to this machine's zone: "10:00:00-02:00" becomes 09:00 on a machine at
  // -03:00. The offset is lost here, so a caller that needs it must read it from the text.
  return TDateTime::fromDateTime(dt.toLocalTime());
}

Currency lerValor(const QString& s) {
  return LerCurrency(s).value_or(Currency());
}

QString comDeclaracaoUTF8(const QString& xml) {
  if (xml.left(50).toLower().contains(QLatin1String("encoding=\"utf-8\""))) return xml;
  QString t = xml;
  if (t.startsWith(QLatin1String("<?xml"))) t = t.mid(t.indexOf(QLatin1String("?>")) + 2);
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + t;
}

}  // namespace

// ---- DANFE link --------------------------------------------------------------------------------

TOrbeNFeDANFEClass::~TOrbeNFeDANFEClass() {
  // Unlinks the report from its component, which would otherwise keep a pointer to a destroyed
  // object. The second test keeps a report that has already been replaced from removing its
  // successor.
  if (OrbeNFe && OrbeNFe->DANFE() == this) OrbeNFe->SetDANFE(nullptr);
}

// ---- NotaFiscal --------------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TOrbeNFe& owner) : owner_(owner) {
  // The defaults are taken from the configuration when the note is created; a setting changed
  // later does not reach notes already in the list.
  TConfiguracoesNFe& c = owner.Configuracoes();
  NFe.Ide.modelo = c.Geral().ModeloDFCodigo();
  NFe.infNFe.setVersao(VersaoDFToDbl(c.Geral().VersaoDF));
  NFe.Ide.tpNF = tnSaida;
  NFe.Ide.indPag = ipVista;
  NFe.Ide.verProc = QStringLiteral("OrbeNFe2");
  NFe.Ide.tpAmb = c.WebServices().Ambiente();
  NFe.Ide.tpEmis = c.Geral().FormaEmissao();
  if (owner.DANFE()) NFe.Ide.tpImp = owner.DANFE()->TipoDANFE;
  NFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
  NFe.Emit.EnderEmit.cPais = 1058;
  NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
  NFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
  NFe.Dest.EnderDest.cPais = 1058;
}

// Keeps the rule that xmlAssinado_ is either empty or equal to the document. Replacing the text
// with an unsigned one thus drops the old signed text, and the next XMLAssinado signs again.
void NotaFiscal::SetXMLDocumento(const QString& xml) {
  xmlDocumento_ = xml;
  xmlAssinado_ = xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive) ? xml : QString();
}

// Signs on demand, so a call that looks like a read may change the note, write a file or throw.
QString NotaFiscal::XMLAssinado() {
  if (xmlAssinado_.isEmpty()) Assinar();
  return xmlAssinado_;
}

// Gives the NFe element alone, without the XML declaration or the nfeProc wrapper and protocol
// around it; empty when the text has none.
QString NotaFiscal::XMLNFe() const {
  const QString corpo = ExtrairEntre(xmlDocumento_, QStringLiteral("<NFe"), QStringLiteral("</NFe>"));
  return corpo.isEmpty() ? QString() : QStringLiteral("<NFe") + corpo + QStringLiteral("</NFe>");
}

QString NotaFiscal::GerarXML() {
  const QString idAntigo = NFe.infNFe.ID;
  if (doTexto_) {
    // A document read from a text keeps that text: it is what was (or will be) signed.
    return xmlDocumento_;
  }
  TNFeW w(NFe);
  TConfiguracoesNFe& c = owner_.Configuracoes();
  w.Gerador.Opcoes.FormatoAlerta = c.Geral().FormatoAlerta();
  w.Gerador.Opcoes.RetirarAcentos = c.Geral().RetirarAcentos;
  w.Opcoes.GerarTXTSimultaneamente = false;
  w.GerarXML();
  SetXMLDocumento(w.Gerador.ArquivoFormatoXML);
  // If building gave the document another ID, the file name is worked out again in the same
  // folder, so that the name keeps matching the key.
  if (!NomeArquivo.isEmpty() && NFe.infNFe.ID != idAntigo)
    NomeArquivo = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArquivo).path());
  Alertas = w.Gerador.ListaDeAlertas.join(QStringLiteral("\r\n"));
  return xmlDocumento_;
}

// Signs the text, copies the signature into the model, adds the QR code where it applies and makes
// the result the document's kept text. The CNPJ check comes first, so a wrong certificate changes
// nothing in the note.
void NotaFiscal::Assinar() {
  TConfiguracoesNFe& c = owner_.Configuracoes();
  // Only the first 8 digits, the root a company shares among its branches, are compared: a
  // certificate of 12345678000195 may sign for 12345678000276.
  const QString cnpjDoc = OrbeDFeUtil::SoNumeros(NFe.Emit.CNPJCPF).left(8);
  const QString cnpjCert = OrbeDFeUtil::SoNumeros(owner_.SSL().CNPJCertificado()).left(8);
  if (cnpjDoc != cnpjCert)
    throw EOrbeNFeException(
        QStringLiteral("Erro ao Assinar. O XML informado possui CNPJ diferente do Certificado Digital"));
  QString xml = GerarXML();
  if (doTexto_) {
    xml = XMLNFe();
    // A QR code of an earlier signing is rebuilt from the new digest.
    const qsizetype s = xml.indexOf(QLatin1String("<infNFeSupl"));
    // The 13 is the length of the closing tag "</infNFeSupl>", so the whole element is removed.
    if (s >= 0) xml.remove(s, xml.indexOf(QLatin1String("</infNFeSupl>")) + 13 - s);
  }
  // XMLNFe returns the element without a declaration, so one is put in front of the text before
  // signing.
  xml = comDeclaracaoUTF8(xml);
  const QString assinado = owner_.SSL().Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  SetXMLDocumento(assinado);
  NFe.signature.URI = ExtrairEntre(assinado, QStringLiteral("Reference URI=\""), QStringLiteral("\""));
  NFe.signature.DigestValue = ExtrairEntre(assinado, QStringLiteral("<DigestValue>"), QStringLiteral("</DigestValue>"));
  NFe.signature.SignatureValue =
      ExtrairEntre(assinado, QStringLiteral("<SignatureValue>"), QStringLiteral("</SignatureValue>"));
  NFe.signature.X509Certificate =
      ExtrairEntre(assinado, QStringLiteral("<X509Certificate>"), QStringLiteral("</X509Certificate>"));

  // Has to follow the signing, because the QR code contains the digest just produced. It applies
  // to model 65, the NFC-e, and a foreign identification of the recipient takes precedence over
  // CNPJ or CPF.
  if (NFe.Ide.modelo == 65 && c.Geral().IncluirQRCodeXMLNFCe) {
    const QString dest = NFe.Dest.idEstrangeiro.isEmpty() ? NFe.Dest.CNPJCPF : NFe.Dest.idEstrangeiro;
    NFe.infNFeSupl.qrCode =
        owner_.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), dest, NFe.Ide.dEmi, NFe.Total.ICMSTot.vNF,
                            NFe.Total.ICMSTot.vICMS, NFe.signature.DigestValue, NFe.Ide.dhEmiFuso);
    // The supplement sits outside the signed group, right before the signature.
    QString t = xmlDocumento_;
    const qsizetype p = t.indexOf(QLatin1String("<Signature"));
    t.insert(p, QStringLiteral("<infNFeSupl><qrCode><![CDATA[") + NFe.infNFeSupl.qrCode +
                    QStringLiteral("]]></qrCode></infNFeSupl>"));
    // Stores the text again so that xmlAssinado_, which is saved and validated, also holds the
    // supplement.
    SetXMLDocumento(t);
  }
  // From here on the signed text is kept: GerarXML returns it, and later changes to the model do
  // not reach the XML unless the flag is cleared.
  doTexto_ = true;
  if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFeProcessadas)
    owner_.GravarArquivo(NomeArquivo.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArquivo, xmlAssinado_);
}

// Checks the signed XML, signing it first if necessary, against the schema of the service that
// will receive it. Failure leaves the messages in ErroValidacao and ErroValidacaoDetalhado before
// throwing; ExibirErroSchema chooses which of them the exception carries.
void NotaFiscal::Validar() {
  const QString xml = XMLAssinado();
  bool ok = false;
  const TdfeVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao());
  const TdfeModeloDF modelo = StrToModeloDF(ok, QString::number(NFe.Ide.modelo));
  const TLayOutNFe layout = TOrbeNFe::UsaNFeAutorizacao(versao, modelo, NFe.Ide.cUF) ? loNfeAutorizacao : loNfeRecepcao;
  // Cuts the text down to the bare NFe element, since the declaration and any wrapper are not part
  // of what is validated here.
  const QString texto = QStringLiteral("<NFe xmlns") +
                        ExtrairEntre(xml, QStringLiteral("<NFe xmlns"), QStringLiteral("</NFe>")) +
                        QStringLiteral("</NFe>");
  QString msg;
  if (owner_.SSL().Validar(texto, owner_.ObterSchemaLayout(layout, NFe.infNFe.Versao()), msg)) return;
  ErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(NFe.Ide.nNF) +
                  QStringLiteral("\r\n") + Alertas;
  ErroValidacaoDetalhado = ErroValidacao + QStringLiteral("\r\n") + msg;
  throw EOrbeNFeException(owner_.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoDetalhado : ErroValidacao);
}

// The ID is "NFe" followed by the 44 digits of the access key; this gives the digits alone.
QString NotaFiscal::NumID() const {
  return OrbeDFeUtil::SoNumeros(NFe.infNFe.ID).trimmed();
}
bool NotaFiscal::Confirmada() const {
  return TOrbeNFe::CstatConfirmada(NFe.procNFe.cStat);
}
bool NotaFiscal::Processada() const {
  return TOrbeNFe::CstatProcessado(NFe.procNFe.cStat);
}

QString NotaFiscal::CalcularNomeArquivo() const {
  const QString id = NumID();
  if (id.isEmpty()) throw EOrbeNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
  const int s = NFe.procNFe.cStat;
  // A protocol status of 110 or 301 gives a name ending in "-den.xml"; any other gives "-nfe.xml".
  return id + (s == 110 || s == 301 ? QStringLiteral("-den.xml") : QStringLiteral("-nfe.xml"));
}

QString NotaFiscal::CalcularPathArquivo() {
  TArquivosConfNFe& a = owner_.Configuracoes().Arquivos();
  // The folder is dated by the issue date or by the current day, as configured. With the current
  // day, saving the same note on another day may lead to another folder.
  const QDateTime data = a.EmissaoPathNFe ? NFe.Ide.dEmi.toDateTime() : vd::clock().now();
  QString p = a.PastaNFe(data, NFe.Emit.CNPJCPF, NFe.Ide.modelo);
  if (!p.endsWith(u'/')) p += u'/';
  return p;
}

// Name and folder are filled in separately when empty. Only a name that must be worked out needs
// the ID, and without one CalcularNomeArquivo throws.
QString NotaFiscal::CalcularNomeArquivoCompleto(const QString& nome, const QString& pasta) {
  const QString n = nome.isEmpty() ? CalcularNomeArquivo() : nome;
  QString p = pasta.isEmpty() ? CalcularPathArquivo() : pasta;
  if (!p.endsWith(u'/')) p += u'/';
  return p + n;
}

bool NotaFiscal::GravarXML(const QString& nome, const QString& pasta) {
  // The XML is built only when there is none yet; text already held is written as it is, even if
  // the model has changed since.
  if (xmlDocumento_.isEmpty()) GerarXML();
  NomeArquivo = CalcularNomeArquivoCompleto(nome, pasta);
  return owner_.GravarArquivo(NomeArquivo, xmlDocumento_);
}

// Fills the model by text search when the full reader refuses the document. It covers
// identification, issuer, recipient, totals, signature and protocol, not items or other groups, so
// such a model must not be used to rebuild the XML.
void NotaFiscal::LerCamposDoTexto(const QString& xml) {
  const QString inf = ConteudoElemento(xml, QStringLiteral("infNFe"));
  NFe.infNFe.ID = atributo(xml, QStringLiteral("infNFe"), QStringLiteral("Id"));
  const QString versao = atributo(xml, QStringLiteral("infNFe"), QStringLiteral("versao"));
  if (!versao.isEmpty()) NFe.infNFe.setVersao(LerDouble(versao).value_or(0));
  const QString ide = ConteudoElemento(inf, QStringLiteral("ide"));
  bool ok = false;
  NFe.Ide.cUF = campo(ide, QStringLiteral("cUF")).toInt();
  NFe.Ide.cNF = campo(ide, QStringLiteral("cNF")).toInt();
  NFe.Ide.natOp = campo(ide, QStringLiteral("natOp"));
  NFe.Ide.modelo = campo(ide, QStringLiteral("mod")).toInt();
  NFe.Ide.serie = campo(ide, QStringLiteral("serie")).toInt();
  NFe.Ide.nNF = campo(ide, QStringLiteral("nNF")).toInt();
  QString dh = campo(ide, QStringLiteral("dhEmi"));
  // Layouts differ here: dhEmi holds date and time, dEmi the date alone. Whichever is present is
  // read.
  if (dh.isEmpty()) dh = campo(ide, QStringLiteral("dEmi"));
  NFe.Ide.dEmi = lerDataHora(dh);
  NFe.Ide.tpNF = StrToTpNF(ok, campo(ide, QStringLiteral("tpNF")));
  NFe.Ide.tpEmis = StrToTpEmis(ok, campo(ide, QStringLiteral("tpEmis")));
  NFe.Ide.tpAmb = StrToTpAmb(ok, campo(ide, QStringLiteral("tpAmb")));
  NFe.Ide.cDV = campo(ide, QStringLiteral("cDV")).toInt();
  NFe.Ide.verProc = campo(ide, QStringLiteral("verProc"));
  const QString emitente = ConteudoElemento(inf, QStringLiteral("emit"));
  NFe.Emit.CNPJCPF = campo(emitente, QStringLiteral("CNPJ"));
  if (NFe.Emit.CNPJCPF.isEmpty()) NFe.Emit.CNPJCPF = campo(emitente, QStringLiteral("CPF"));
  NFe.Emit.xNome = campo(emitente, QStringLiteral("xNome"));
  const QString enderEmit = ConteudoElemento(emitente, QStringLiteral("enderEmit"));
  NFe.Emit.EnderEmit.cMun = campo(enderEmit, QStringLiteral("cMun")).toInt();
  NFe.Emit.EnderEmit.UF = campo(enderEmit, QStringLiteral("UF"));
  const QString dest = ConteudoElemento(inf, QStringLiteral("dest"));
  NFe.Dest.CNPJCPF = campo(dest, QStringLiteral("CNPJ"));
  if (NFe.Dest.CNPJCPF.isEmpty()) NFe.Dest.CNPJCPF = campo(dest, QStringLiteral("CPF"));
  NFe.Dest.idEstrangeiro = campo(dest, QStringLiteral("idEstrangeiro"));
  NFe.Dest.xNome = campo(dest, QStringLiteral("xNome"));
  const QString enderDest = ConteudoElemento(dest, QStringLiteral("enderDest"));
  NFe.Dest.EnderDest.cMun = campo(enderDest, QStringLiteral("cMun")).toInt();
  NFe.Dest.EnderDest.UF = campo(enderDest, QStringLiteral("UF"));
  const QString tot = ConteudoElemento(inf, QStringLiteral("ICMSTot"));
  NFe.Total.ICMSTot.vNF = lerValor(campo(tot, QStringLiteral("vNF")));
  NFe.Total.ICMSTot.vICMS = lerValor(campo(tot, QStringLiteral("vICMS")));
  NFe.Total.ICMSTot.vST = lerValor(campo(tot, QStringLiteral("vST")));
  // The QR code address is stored in a CDATA section, whose marks are removed to leave the plain
  // address.
  NFe.infNFeSupl.qrCode =
      campo(xml, QStringLiteral("qrCode")).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
  NFe.signature.URI = ExtrairEntre(xml, QStringLiteral("Reference URI=\""), QStringLiteral("\""));
  NFe.signature.DigestValue = campo(xml, QStringLiteral("DigestValue"));
  NFe.signature.SignatureValue = campo(xml, QStringLiteral("SignatureValue"));
  NFe.signature.X509Certificate = campo(xml, QStringLiteral("X509Certificate"));
  const QString prot = ConteudoElemento(xml, QStringLiteral("infProt"));
  // Only a document stored together with its answer has this group; without it the protocol fields
  // keep what they had.
  if (!prot.isEmpty()) {
    NFe.procNFe.tpAmb = StrToTpAmb(ok, campo(prot, QStringLiteral("tpAmb")));
    NFe.procNFe.verAplic = campo(prot, QStringLiteral("verAplic"));
    NFe.procNFe.chNFe = campo(prot, QStringLiteral("chNFe"));
    NFe.procNFe.dhRecbto = lerDataHora(campo(prot, QStringLiteral("dhRecbto")));
    // lerDataHora converts to local time, so the offset written by the service is kept apart.
    NFe.procNFe.dhRecbtoFuso = FusoDeDataHora(campo(prot, QStringLiteral("dhRecbto")));
    NFe.procNFe.nProt = campo(prot, QStringLiteral("nProt"));
    NFe.procNFe.digVal = campo(prot, QStringLiteral("digVal"));
    NFe.procNFe.cStat = campo(prot, QStringLiteral("cStat")).toInt();
    NFe.procNFe.xMotivo = campo(prot, QStringLiteral("xMotivo"));
  }
}

bool NotaFiscal::LerXML(const QString& xml) {
  // The whole model through the document reader; a text it refuses still gives the fields the
  // services need.
  // A text that is no whole NF-e of a layout read here is refused before anything of it is kept.
  const QString problema = ProblemaDocumentoNFe(xml);
  if (!problema.isEmpty()) throw EOrbeNFeException(problema);
  TNFeR leitor(NFe);
  leitor.Leitor.setArquivo(xml);
  try {
    leitor.LerXMLVerificado();
  } catch (const std::exception&) {
    LerCamposDoTexto(xml);
  }
  SetXMLDocumento(xml);
  // Marks the text as the truth, so a document that came in signed is kept character by character
  // and not rebuilt from the model.
  doTexto_ = true;
  return true;
}

void NotaFiscal::Imprimir() {
  if (!owner_.DANFE()) throw EOrbeNFeException(QStringLiteral("Componente DANFE não associado."));
  owner_.DANFE()->ImprimirDANFE(&NFe);
}

// ---- TNotasFiscais -----------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TOrbeNFe* owner) : owner_(*owner) {
  if (!owner) throw EOrbeNFeException(QStringLiteral("AOwner deve ser do tipo TOrbeNFe"));
}

NotaFiscal& TNotasFiscais::Add() {
  // The note itself sits behind a unique_ptr, so the returned reference stays good while further
  // notes are added.
  itens_.push_back(std::make_unique<NotaFiscal>(owner_));
  return *itens_.back();
}

void TNotasFiscais::Assinar() {
  // Stops at the first note that throws; the notes before it stay signed.
  for (auto& n : itens_) n->Assinar();
}

void TNotasFiscais::Validar() {
  for (auto& n : itens_) n->Validar();
}

void TNotasFiscais::Imprimir() {
  if (!owner_.DANFE()) throw EOrbeNFeException(QStringLiteral("Componente DANFE não associado."));
  // No single document is handed over here, unlike NotaFiscal::Imprimir, which passes its own
  // model.
  owner_.DANFE()->ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
  if (!owner_.DANFE()) throw EOrbeNFeException(QStringLiteral("Componente DANFE não associado."));
  owner_.DANFE()->ImprimirDANFEPDF(nullptr);
}

bool TNotasFiscais::CarregarTexto(const QString& texto, bool regerar) {
  // Every document of the text is read before any joins the list: one refused leaves the list as it was.
  std::deque<std::unique_ptr<NotaFiscal>> lidas;
  QString resto = texto;
  while (resto.contains(QLatin1String("</NFe>"))) {
    // Cuts the text after each closing tag. The wrapper's tag is preferred, because cutting at
    // "</NFe>" would separate a note from the protocol that follows it inside nfeProc.
    QString fim = resto.contains(QLatin1String("</nfeProc>")) ? QStringLiteral("</nfeProc>") : QStringLiteral("</NFe>");
    const qsizetype p = resto.indexOf(fim) + fim.size();
    const QString peca = resto.left(p);
    resto = resto.mid(p).trimmed();
    lidas.push_back(std::make_unique<NotaFiscal>(owner_));
    lidas.back()->LerXML(peca);
  }
  // What is left holds no complete document: a second one cut short is as wrong as a first one.
  if (lidas.empty() || resto.contains(QLatin1String("<NFe")) || resto.contains(QLatin1String("<nfeProc"))) {
    const QString problema = ProblemaDocumentoNFe(lidas.empty() ? texto : resto);
    throw EOrbeNFeException(problema.isEmpty() ? QStringLiteral("Elemento NFe não encontrado no documento") : problema);
  }
  for (auto& n : lidas) {
    itens_.push_back(std::move(n));
    // The flag must be cleared before the call, as GerarXML would otherwise hand back the text
    // just read. Without regerar the original text and its signature stay as they are.
    if (regerar) {
      itens_.back()->doTexto_ = false;  // from now on the model is the document's truth
      itens_.back()->GerarXML();
    }
  }
  return true;
}

bool TNotasFiscais::CarregarArquivo(const QString& arquivo, bool regerar) {
  QByteArray bytes;
  try {
    bytes = LerArquivoDocumento(arquivo);
  } catch (const ELeituraDocumento& e) {
    throw EOrbeNFeException(QString::fromStdString(e.what()));
  }
  // UTF-8 as the layer writes it; a file that is not UTF-8 (an older export in the Windows code
  // page) is read as it is, instead of having its accented letters replaced.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8.decode(bytes);
  // The error state is known only after decoding. A lone byte E9, for instance, is invalid UTF-8
  // but is "é" in the Windows code page.
  if (utf8.hasError()) texto = vd::cp1252::decode(bytes);
  CarregarTexto(texto, regerar);
  for (auto& n : itens_) n->NomeArquivo = arquivo;
  return true;
}

// ---- TOrbeNFe ----------------------------------------------------------------------------------

TOrbeNFe::TOrbeNFe() {
  // Comes before the list and the clients: creating a note reads the configuration that this call
  // sets up.
  Inicializar();
  notasFiscais_ = std::make_unique<TNotasFiscais>(this);
  webServices_ = std::make_unique<TWebServices>(*this);
}

TOrbeNFe::~TOrbeNFe() {
  // The report is not owned and may outlive this object, so its pointer back is cleared. The
  // clients are then released before the notes.
  if (danfe_ && danfe_->OrbeNFe == this) danfe_->OrbeNFe = nullptr;
  webServices_.reset();
  notasFiscais_.reset();
}

QString TOrbeNFe::NomeModelo() const {
  return ModeloDFToPrefixo(const_cast<TOrbeNFe*>(this)->Configuracoes().Geral().ModeloDF());
}

QString TOrbeNFe::NamespaceLayout() const {
  return QString::fromLatin1(kNamespaceNFe);
}

void TOrbeNFe::EnviarPorEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                              const QStringList& copias, const QStringList& anexos, const QByteArray* documento,
                              const QString& nomeDocumento) {
  SetStatus(stEmail);
  // The destructor of this local object puts the status back to idle on return and also when the
  // sending throws.
  struct Fim {
    TOrbeNFe* c;
    ~Fim() { c->SetStatus(stParado); }
  } fim{this};
  TOrbeDFe::EnviarPorEmail(para, assunto, mensagem, copias, anexos, documento, nomeDocumento);
}

QString TOrbeNFe::NomeSchemaServico(const QString& servico) const {
  bool ok = false;
  const TLayOutNFe lo = ServicoToLayOut(ok, servico);
  // An unknown service gives an empty name, which makes ObterServicoParams leave out the schema
  // step and keep the table's version.
  if (!ok) return {};
  return SchemaNFeToStr(LayOutToSchema(lo));
}

void TOrbeNFe::SetStatus(TStatusNFe s) {
  // The handler is told of real changes only; setting the same status again is silent.
  if (s == status_) return;
  status_ = s;
  if (OnStatusChange) OnStatusChange();
}

void TOrbeNFe::SetDANFE(TOrbeNFeDANFEClass* d) {
  if (d == danfe_) return;
  TOrbeNFeDANFEClass* antigo = danfe_;
  // The new pointer is stored before the old report is released, and the old one is cleared only
  // if it still points to this component. Passing null just unlinks.
  danfe_ = d;
  if (antigo && antigo->OrbeNFe == this) antigo->OrbeNFe = nullptr;
  if (d) d->OrbeNFe = this;
}

// Chooses between the two reception services. An NFC-e uses the authorization service except for
// state code 13, whatever its version; other models use it only in version 3.10.
bool TOrbeNFe::UsaNFeAutorizacao(TdfeVersaoDF versao, TdfeModeloDF modelo, int cUF) {
  if (modelo == moNFCe) return cUF != 13;
  return versao == ve310;
}

void TOrbeNFe::LerServicoLayout(TLayOutNFe layout, QString& url, double& versao) {
  TConfiguracoesNFe& c = Configuracoes();
  QString lugar = c.WebServices().UF();
  // In either SVC contingency the address comes from that virtual service's section instead of the
  // state's own.
  if (c.Geral().FormaEmissao() == teSVCAN) lugar = QStringLiteral("SVC-AN");
  if (c.Geral().FormaEmissao() == teSVCRS) lugar = QStringLiteral("SVC-RS");
  versao = VersaoDFToDbl(c.Geral().VersaoDF);
  url.clear();
  ObterServicoParams(NomeModelo(), lugar, c.WebServices().Ambiente(), LayOutToServico(layout), versao, url);
}

QString TOrbeNFe::LerVersaoLayout(TLayOutNFe layout) {
  TConfiguracoesNFe& c = Configuracoes();
  return VersaoTexto(LerVersaoServico(NomeModelo(), c.WebServices().UF(), c.WebServices().Ambiente(),
                                      LayOutToServico(layout), VersaoDFToDbl(c.Geral().VersaoDF)));
}

// Takes the version by value, so a caller does not learn that an older schema file was chosen. The
// path is empty when the service has no schema name or no file fits.
QString TOrbeNFe::ObterSchemaLayout(TLayOutNFe layout, double versao) {
  const QString nome = NomeSchemaServico(LayOutToServico(layout));
  if (nome.isEmpty()) return {};
  return CaminhoSchema(nome, versao);
}

QString TOrbeNFe::GetURLConsultaNFCe(int cUF, TdfeTipoAmbiente amb) {
  // Version 0 makes the lookup read the key without a version suffix; the section prefix is NFCe
  // whatever model is configured.
  return LerURLServico(QStringLiteral("NFCe"), CodigoUFParaSigla(cUF), amb, QStringLiteral("URL-ConsultaNFCe"), 0);
}

QString TOrbeNFe::GetURLQRCode(int cUF, TdfeTipoAmbiente amb, const QString& chave, const QString& cDest,
                               TDateTime dhEmi, Currency vNF, Currency vICMS, const QString& digVal,
                               const QString& fusoEmi) {
  TGeralConfNFe& g = Configuracoes().Geral();
  // The hash binds the URL to the taxpayer's secret: without it there is no valid QR code to make.
  if (g.CSC().isEmpty())
    throw EOrbeNFeException(
        QStringLiteral("CSC não informado: o QR-Code da NFC-e exige o Código de Segurança do Contribuinte (CSC) e o "
                       "seu identificador"));
  const QString base =
      LerURLServico(QStringLiteral("NFCe"), CodigoUFParaSigla(cUF), amb, QStringLiteral("URL-QRCode"), 0);
  // Writes the characters of the text as hexadecimal of their UTF-8 bytes: "aB=" becomes "61423D",
  // or "61423d" for state code 41. The digest is thus encoded from its Base64 text, not from its
  // raw bytes.
  auto hex = [&](const QString& s) {
    QString h = QString::fromLatin1(s.toUtf8().toHex().toUpper());
    return cUF == 41 ? h.toLower() : h;
  };
  const QString dh = hex(DateTimeTodhFuso(dhEmi, fusoEmi));
  const QString dig = hex(digVal);
  bool ok = false;
  const int id = g.IdCSC().toInt(&ok);
  // The identifier is padded to six digits, so "1" becomes "000001"; one that is not a number
  // becomes "000000".
  const QString token = QStringLiteral("%1").arg(ok ? id : 0, 6, 10, QChar(u'0'));
  QString params = QStringLiteral("chNFe=") + OrbeDFeUtil::SoNumeros(chave) + QStringLiteral("&nVersao=100&tpAmb=") +
                   (amb == taProducao ? QStringLiteral("1") : QStringLiteral("2"));
  // An unidentified consumer leaves the parameter out altogether, and the hash below then covers
  // the text without it.
  if (!cDest.isEmpty()) params += QStringLiteral("&cDest=") + cDest;
  params += QStringLiteral("&dhEmi=") + dh + QStringLiteral("&vNF=") + FormatarDecimal(vNF, 2).replace(u',', u'.') +
            QStringLiteral("&vICMS=") + FormatarDecimal(vICMS, 2).replace(u',', u'.') + QStringLiteral("&digVal=") +
            dig + QStringLiteral("&cIdToken=");
  // The hash covers the parameters exactly as they appear in the address, then the token and the
  // secret. The secret itself is not put in the address. Changing the order or format of a
  // parameter changes the hash, so both must use the same params string.
  const QByteArray hash =
      QCryptographicHash::hash((params + token + g.CSC()).toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
  return base + (base.contains(u'?') ? u'&' : u'?') + params + token + QStringLiteral("&cHashQRCode=") +
         QString::fromLatin1(hash);
}

// Builds 35 digits and a check digit: state (2), emission type (1), recipient (14), total in cents
// (14), ICMS flag (1), ST flag (1) and day of issue (2). A recipient in "EX" gets state 99 and 14
// zeros.
QString TOrbeNFe::GerarChaveContingencia(const TNFe& nfe) const {
  QString k;
  const bool ex = nfe.Dest.EnderDest.UF == QLatin1String("EX");
  if (ex)
    k += QStringLiteral("99");
  else
    k += QString::number(nfe.Ide.tpNF == tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun).left(2);
  const TdfeTipoEmissao t = nfe.Ide.tpEmis;
  k += (t == teContingencia || t == teFSDA || t == teSVCAN || t == teSVCRS) ? TpEmisToStr(t) : QStringLiteral("0");
  if (ex)
    k += QString(14, u'0');
  else {
    QString d = nfe.Dest.CNPJCPF.trimmed();
    // A CPF is shorter than a CNPJ and is filled with zeros on the left: 12345678909 becomes
    // 00012345678909.
    k += d.size() >= 14 ? d.left(14) : d.rightJustified(14, u'0');
  }
  // Integer division drops the digits below a cent: a raw value of 1234567 gives 12345.
  const qint64 cents = nfe.Total.ICMSTot.vNF.raw() / 100;
  k += QStringLiteral("%1").arg(cents, 14, 10, QChar(u'0'));
  k += nfe.Total.ICMSTot.vICMS.raw() != 0 ? u'1' : u'2';
  k += nfe.Total.ICMSTot.vST.raw() != 0 ? u'1' : u'2';
  k += QStringLiteral("%1").arg(nfe.Ide.dEmi.toDate().day(), 2, 10, QChar(u'0'));
  const QString d = OrbeDFeUtil::SoNumeros(k);
  int dv = 0;
  if (d.size() >= 35) {
    // Modulo 11 with weights 2 to 9 repeating from the right. A sum of 81 leaves 4 and gives the
    // digit 7; remainders 0 and 1 give 0.
    static const QString pesos = QStringLiteral("43298765432987654329876543298765432");
    int soma = 0;
    for (int i = 0; i < 35; ++i) soma += d[i].digitValue() * pesos[i].digitValue();
    const int r = soma % 11;
    dv = r < 2 ? 0 : 11 - r;
  }
  return k + QString::number(dv);
}

bool TOrbeNFe::Enviar(const QString& lote, bool imprimir, bool sincrono) {
  TNotasFiscais& nfs = NotasFiscais();
  if (nfs.Count() == 0) LevantarErro(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
  if (nfs.Count() > 50)
    LevantarErro(
        QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
        QString::number(nfs.Count()));
  // Signing precedes validation because the signed text is what gets checked. Both throw on the
  // first bad note, so the lot is not sent if one of them fails.
  nfs.Assinar();
  nfs.Validar();
  const bool r = WebServices().Envia(lote, sincrono);
  if (danfe_) {
    for (int i = 0; i < nfs.Count(); ++i) {
      // Only notes whose protocol status counts as confirmed are printed, one call each; for the
      // report class named below, the first call ends the loop.
      if (imprimir && nfs[i].Confirmada()) {
        nfs[i].Imprimir();
        if (danfe_->ClassName() == QLatin1String("TOrbeNFeDANFERaveCB")) break;
      }
    }
  }
  return r;
}

bool TOrbeNFe::Consultar(const QString& chave) {
  TNotasFiscais& nfs = NotasFiscais();
  if (nfs.Count() == 0 && chave.isEmpty())
    LevantarErro(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
  if (!chave.isEmpty()) {
    // Asking by key empties the list, so notes loaded before are gone afterwards. Without a key,
    // each loaded note is queried in turn through the same client.
    nfs.Clear();
    WebServices().Consulta.NFeChave = chave;
    WebServices().Consulta.Processar();
  } else {
    for (int i = 0; i < nfs.Count(); ++i) {
      WebServices().Consulta.NFeChave = nfs[i].NumID();
      WebServices().Consulta.Processar();
    }
  }
  return true;
}

bool TOrbeNFe::EnviarEvento(int lote) {
  TEventoNFe& ev = EventoNFe;
  if (ev.Evento.Count() == 0) LevantarErro(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  if (ev.Evento.Count() > 20)
    LevantarErro(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
                 QString::number(ev.Evento.Count()));
  WebServices().EnvEvento.idLote = lote;
  TNotasFiscais& nfs = NotasFiscais();
  for (TInfEventoCollectionItem& e : ev.Evento) {
    // A sequence number of 0 counts as not given and becomes 1. The environment is overwritten
    // with the configured one, whatever the event had.
    if (e.InfEvento.nSeqEvento == 0) e.InfEvento.nSeqEvento = 1;
    e.InfEvento.tpAmb = Configuracoes().WebServices().Ambiente();
    // With no notes loaded there is nothing to complete the event from, so it goes out as the
    // caller filled it.
    if (nfs.Count() == 0) continue;
    // An event with a key must match a loaded note, or the whole lot is refused before sending;
    // one without a key is tied to the first note.
    const QString chave = OrbeDFeUtil::SoNumeros(e.InfEvento.chNFe);
    NotaFiscal* doc = nullptr;
    if (!chave.isEmpty()) {
      for (int i = 0; i < nfs.Count() && !doc; ++i)
        if (nfs[i].NumID() == chave) doc = &nfs[i];
      if (!doc)
        throw EOrbeNFeException(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
    } else {
      doc = &nfs[0];
    }
    if (e.InfEvento.CNPJ.trimmed().isEmpty()) e.InfEvento.CNPJ = doc->NFe.Emit.CNPJCPF;
    if (chave.isEmpty()) e.InfEvento.chNFe = doc->NumID();
    // A cancellation must name the protocol that authorized the note. It is taken from the loaded
    // note or, if that has none, asked from the service with the key filled in just above.
    if (e.InfEvento.tpEvento == teCancelamento && e.InfEvento.detEvento.nProt.trimmed().isEmpty()) {
      QString prot = doc->NFe.procNFe.nProt;
      if (prot.isEmpty()) {
        TNFeConsulta& c = WebServices().Consulta;
        c.NFeChave = e.InfEvento.chNFe;
        if (!c.Processar()) throw EOrbeNFeException(c.Mensagem);
        prot = c.Protocolo;
      }
      e.InfEvento.detEvento.nProt = prot;
    }
  }
  // Throws directly instead of going through LevantarErro, so a log handler cannot turn this
  // failure into a normal return.
  if (!WebServices().EnvEvento.Processar()) throw EOrbeNFeException(WebServices().EnvEvento.Mensagem);
  return true;
}

void TOrbeNFe::ImprimirInutilizacao() {
  if (!danfe_) throw EOrbeNFeException(QStringLiteral("Componente DANFE não associado."));
  danfe_->ImprimirINUTILIZACAO();
}

}  // namespace vd::nfe
