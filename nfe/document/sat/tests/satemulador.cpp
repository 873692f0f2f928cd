/*
 * Plays the part of a SAT device as a loadable library: exported C functions take a call number,
 * mostly with an activation code, and answer with fields separated by "|". All of them share the
 * single state g, which lives as long as the library is loaded and has no lock, so calls must come
 * one at a time. AtivarSAT has to come first, since the sale, cancellation and management calls
 * compare their code with the one it stored. A sale is completed, numbered and signed by venda,
 * and it stays cancellable until it is cancelled or another sale replaces it.
 */
#include "nfe/document/sat/tests/satemulador.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QString>

// C linkage keeps the names unmangled, so a program can look them up by name; the visibility
// attribute exports them even when the build hides symbols by default.
#define SAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Estado {
  bool ativado = false;
  QString codigo;
  QString cnpj;
  // Counts the keys handed out, sales and cancellations in one sequence.
  int nCFe = 0;
  QString ultimaChave;  // 44 digits of the last sale, empty once cancelled
  QString ultimoTotal;
  QString ultimoCPF;
  QByteArray resposta;  // kept alive until the next call, as the device's library does
  bool bloqueado = false;
  QString cnpjValor, assinaturaAC;  // the program's signature, once associated
  // Stored as received; afterwards it matters only whether it is empty, which decides the two
  // certificate dates in the status reply.
  QString certificado;
  QString rede = u"<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan></config>"_qs;
  QString versaoSB = u"01.00.00"_qs;
  QMap<int, QString> respostas;  // by call number, for ConsultarNumeroSessao
  QStringList log;
} g;

// Keeps, logs and returns a reply. The call number and code are taken back out of the text, so a
// reply must begin with them: "123|06000|..." is stored under 123 and logged with code 06000. The
// pointer returned is into g.resposta and dies when the next reply replaces it; a repeated call
// number overwrites the earlier reply.
const char* responder(const QString& r) {
  const int sessao = r.section(u'|', 0, 0).toInt();
  g.respostas.insert(sessao, r);
  // The log names the call and its code, never what it carried (codes, passwords, documents).
  g.log << QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_qs) + u" sessao "_qs + QString::number(sessao) +
               u" codigo "_qs + r.section(u'|', 1, 1);
  g.resposta = r.toUtf8();
  return g.resposta.constData();
}

// The value of an element of the network configuration.
QString daRede(const QString& tag) {
  const qsizetype a = g.rede.indexOf(u'<' + tag + u'>');
  if (a < 0) return {};
  // Skips the tag name plus "<" and ">": 7 + 2 = 9 characters for tipoLan.
  const qsizetype i = a + tag.size() + 2;
  return g.rede.mid(i, g.rede.indexOf(u"</"_qs + tag + u'>', i) - i);
}

QString carimbo() {
  return QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_qs);
}

// Builds the access key: state 35, year and month, the CNPJ padded to 14, model 59, serial,
// six-digit number, six-digit code and check digit. These parts without the serial take 35 digits,
// so kSerieEmulador needs nine to reach 44.
QString chaveNova() {
  const QDate d = QDate::currentDate();
  // Raised before the key is built, so callers that read g.nCFe afterwards see the number inside
  // their key. The third key carries 000003 and the code 000021, seven times the number.
  ++g.nCFe;
  QString k = u"35"_qs + d.toString(u"yyMM"_qs) + g.cnpj.rightJustified(14, u'0') + u"59"_qs +
              QString::number(kSerieEmulador) + QStringLiteral("%1").arg(g.nCFe, 6, 10, QChar(u'0')) +
              QStringLiteral("%1").arg(g.nCFe * 7 % 1000000, 6, 10, QChar(u'0'));
  // Modulo 11 from the right, with weights running 2 to 9 and starting over at 2.
  int soma = 0, peso = 2;
  for (qsizetype i = k.size() - 1; i >= 0; --i) {
    soma += k[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // A remainder of 4 gives digit 7; remainders 0 and 1 would give 11 and 10, which do not fit one
  // digit and become 0.
  const int dv = 11 - soma % 11;
  return k + QString::number(dv >= 10 ? 0 : dv);
}

// The infCFe group signed: its digest and the HMAC of the digest with the test key.
QString assinar(const QString& xml) {
  // The 9 is the length of "</infCFe>", so the closing tag is part of the digest and the signature
  // lands right after it. The text is hashed as it stands, without canonicalization: changing even
  // a space inside the group afterwards breaks the digest.
  const qsizetype a = xml.indexOf(u"<infCFe"_qs), b = xml.indexOf(u"</infCFe>"_qs) + 9;
  const QByteArray digest = QCryptographicHash::hash(xml.mid(a, b - a).toUtf8(), QCryptographicHash::Sha256).toBase64();
  // The HMAC runs over the Base64 text of the digest, not its raw bytes; whoever checks it must do
  // the same.
  const QByteArray assinatura =
      QMessageAuthenticationCode::hash(digest, kChaveTesteSAT, QCryptographicHash::Sha256).toBase64();
  return xml.left(b) + u"<Signature><SignedInfo><DigestValue>"_qs + QString::fromLatin1(digest) +
         u"</DigestValue></SignedInfo><SignatureValue>"_qs + QString::fromLatin1(assinatura) +
         u"</SignatureValue></Signature>"_qs + xml.mid(b);
}

QString texto(const char* s) {
  // A null pointer reads as empty text, so arguments can be compared without a null test.
  return QString::fromUtf8(s ? s : "");
}

}  // namespace

SAT_EXPORT const char* AtivarSAT(int sessao, int, const char* codigo, const char* cnpj, int) {
  // A second activation is refused and the first code and CNPJ stay in force.
  if (g.ativado) return responder(QStringLiteral("%1|04003|SAT já ativado|||").arg(sessao));
  g.ativado = true;
  g.codigo = texto(codigo);
  g.cnpj = texto(cnpj);
  return responder(QStringLiteral("%1|04000|Ativado corretamente|||").arg(sessao));
}

// Needs neither activation nor code, so it answers as soon as the library is loaded.
SAT_EXPORT const char* ConsultarSAT(int sessao) {
  return responder(QStringLiteral("%1|08000|SAT em operação|||").arg(sessao));
}

SAT_EXPORT const char* ConsultarStatusOperacional(int sessao, const char* codigo) {
  if (!g.ativado || texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|10001|Código de ativação inválido|||").arg(sessao));
  const QString tipoLan = daRede(u"tipoLan"_qs);
  // The configured address counts for a fixed IP alone; other modes report a constant one. Mask,
  // gateway and DNS come from the configuration in either case and are empty when it lacks them,
  // as the initial one does.
  const QString ip = tipoLan == u"IPFIX"_qs ? daRede(u"lanIP"_qs) : u"192.168.0.50"_qs;
  // Fields are known by their position, 28 in all, so the empty ones must stay to keep the later
  // ones in place.
  const QStringList campos{QString::number(sessao),
                           u"10000"_qs,
                           u"Resposta com Sucesso."_qs,
                           QString(),
                           QString(),
                           QString::number(kSerieEmulador),
                           tipoLan,
                           ip,
                           u"00:11:22:33:44:55"_qs,
                           daRede(u"lanMask"_qs),
                           daRede(u"lanGW"_qs),
                           daRede(u"lanDNS1"_qs),
                           daRede(u"lanDNS2"_qs),
                           u"CONECTADO"_qs,
                           u"ALTO"_qs,
                           u"2 GB"_qs,
                           u"1 MB"_qs,
                           carimbo(),
                           g.versaoSB,
                           u"00.07"_qs,
                           g.ultimaChave,
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           g.certificado.isEmpty() ? QString() : u"20260101"_qs,
                           g.certificado.isEmpty() ? QString() : u"20301231"_qs,
                           g.bloqueado ? u"2"_qs : u"0"_qs};
  return responder(campos.join(u'|'));
}

namespace {
// A sale (code 06xxx) or, with teste, the end-to-end test of one (09xxx), which leaves no sale behind.
const char* venda(int sessao, const char* codigo, const char* dados, bool teste) {
  // Prefix of the reply codes: the same refusal, say a blocked device, is 06003 for a sale and
  // 09003 for a test.
  const QString c = teste ? u"09"_qs : u"06"_qs;
  if (!g.ativado)
    return responder(QStringLiteral("%1|%2|0000|SAT ainda não ativado|||").arg(sessao).arg(c + u"002"_qs));
  if (texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|%2|0000|Código de ativação inválido|||").arg(sessao).arg(c + u"001"_qs));
  if (g.bloqueado)
    return responder(QStringLiteral("%1|%2|0000|SAT bloqueado pelo contribuinte|||").arg(sessao).arg(c + u"003"_qs));
  QString xml = texto(dados);
  // The space after "<det" is part of the test: an item needs an attribute to count.
  if (!xml.contains(u"<infCFe"_qs) || !xml.contains(u"<det "_qs))
    return responder(QStringLiteral("%1|%2|1999|Erro de validação do conteúdo.|||").arg(sessao).arg(c + u"010"_qs));
  static const QRegularExpression signAC(u"<signAC>([^<]*)</signAC>"_qs);
  // Checked only once AssociarAssinatura has stored a signature; from then on a sale without
  // signAC captures empty text and is refused too.
  if (!g.assinaturaAC.isEmpty() && signAC.match(xml).captured(1) != g.assinaturaAC)
    return responder(QStringLiteral("%1|%2|1452|Assinatura do AC inválida|||").arg(sessao).arg(c + u"010"_qs));
  // Each item's quantity times its unit price makes the total.
  double total = 0;
  // The lazy match pairs each quantity with the next unit price, across line breaks. Items of 2 x
  // 3.50 and 1 x 1.25 total "8.25"; discounts and other amounts are not looked at.
  static const QRegularExpression prod(u"<qCom>([^<]*)</qCom>.*?<vUnCom>([^<]*)</vUnCom>"_qs,
                                       QRegularExpression::DotMatchesEverythingOption);
  for (auto m = prod.globalMatch(xml); m.hasNext();) {
    const auto x = m.next();
    total += x.captured(1).toDouble() * x.captured(2).toDouble();
  }
  const QString vCFe = QString::number(total, 'f', 2);
  // Taken after the last refusal, so a refused sale uses up no number.
  const QString chave = chaveNova();
  const QDateTime agora = QDateTime::currentDateTime();
  static const QRegularExpression abre(u"<infCFe[^>]*>"_qs);
  // The whole opening tag is replaced, so attributes the program sent in it are lost.
  xml.replace(abre,
              u"<infCFe Id=\"CFe"_qs + chave + u"\" versao=\"0.07\" versaoDadosEnt=\"0.07\" versaoSB=\"010000\">"_qs);
  // The identification must agree with the key: characters 37 to 42, counted from 0, are its code
  // and the last is the check digit. The elements go in ahead of those the program sent.
  xml.replace(u"<ide>"_qs, QStringLiteral("<ide><cUF>35</cUF><cNF>%1</cNF><mod>59</mod><nserieSAT>%2</nserieSAT>"
                                          "<nCFe>%3</nCFe><dEmi>%4</dEmi><hEmi>%5</hEmi><cDV>%6</cDV><tpAmb>2</tpAmb>")
                               .arg(chave.mid(37, 6))
                               .arg(kSerieEmulador)
                               .arg(g.nCFe, 6, 10, QChar(u'0'))
                               .arg(agora.toString(u"yyyyMMdd"_qs), agora.toString(u"HHmmss"_qs), chave.right(1)));
  // The QR code's signature covers the key and the total joined by "|", so it has to wait for
  // both. It goes into the document after the register number and again into a sale's reply.
  const QByteArray qr =
      QMessageAuthenticationCode::hash((chave + u'|' + vCFe).toUtf8(), kChaveTesteSAT, QCryptographicHash::Sha256)
          .toBase64();
  xml.replace(u"</numeroCaixa>"_qs,
              u"</numeroCaixa><assinaturaQRCODE>"_qs + QString::fromLatin1(qr) + u"</assinaturaQRCODE>"_qs);
  // Only an empty total, in either spelling, is filled in; one that already has content is left
  // alone.
  static const QRegularExpression totalVazio(u"<total\\s*/>|<total>\\s*</total>"_qs);
  xml.replace(totalVazio, u"<total><vCFe>"_qs + vCFe + u"</vCFe></total>"_qs);
  // Signing comes last because the digest covers all the elements inserted above.
  xml = assinar(xml);
  static const QRegularExpression doc(u"<dest>\\s*<(?:CPF|CNPJ)>([0-9]*)<"_qs);
  // Leaves before the last-sale fields are written, so a real sale made earlier can still be
  // cancelled after a test. Its success reply lacks the "0000" field of a sale's, which puts the
  // later fields one place earlier.
  if (teste) {
    --g.nCFe;  // a test takes no number of the sales
    return responder(QStringLiteral("%1|09000|Emitido com sucesso|||%2|%3|CFe%4")
                         .arg(sessao)
                         .arg(QString::fromLatin1(xml.toUtf8().toBase64()), carimbo(), chave));
  }
  // Holds a CPF or a CNPJ, whichever the buyer gave, or empty text for none. CancelarUltimaVenda
  // reads this, the key and the total.
  g.ultimoCPF = doc.match(xml).captured(1);
  g.ultimaChave = chave;
  g.ultimoTotal = vCFe;
  return responder(QStringLiteral("%1|06000|0000|Emitido com sucesso + conteúdo notas.|||%2|%3|CFe%4|%5|%6|%7")
                       .arg(sessao)
                       .arg(QString::fromLatin1(xml.toUtf8().toBase64()), carimbo(), chave, vCFe, g.ultimoCPF,
                            QString::fromLatin1(qr)));
}
}  // namespace

SAT_EXPORT const char* EnviarDadosVenda(int sessao, const char* codigo, const char* dados) {
  return venda(sessao, codigo, dados, false);
}

SAT_EXPORT const char* CancelarUltimaVenda(int sessao, const char* codigo, const char* chave, const char* dados) {
  if (!g.ativado || texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|07001|1999|Código de ativação inválido|||").arg(sessao));
  // Just the latest sale can be cancelled, and its key must come with the "CFe" prefix, which the
  // stored one lacks.
  if (g.ultimaChave.isEmpty() || texto(chave) != u"CFe"_qs + g.ultimaChave)
    return responder(QStringLiteral("%1|07007|1999|Chave de acesso não é a da última venda|||").arg(sessao));
  // The request's identification of the program and buyer go into the signed cancellation.
  const QString pedido = texto(dados);
  static const QRegularExpression ide(u"<ide>(.*)</ide>"_qs, QRegularExpression::DotMatchesEverythingOption);
  // The buyer is optional, unlike the identification: without one, the cancellation gets an empty
  // dest group.
  static const QRegularExpression dest(u"<dest>(.*)</dest>"_qs, QRegularExpression::DotMatchesEverythingOption);
  if (!pedido.contains(u"<CFeCanc>"_qs) || !ide.match(pedido).hasMatch())
    return responder(QStringLiteral("%1|07010|1999|Erro de validação do conteúdo.|||").arg(sessao));
  // Cancellations draw from the sales' sequence: sale 5 cancelled as 6 makes the next sale 7.
  const QString chaveCanc = chaveNova();
  const QDateTime agora = QDateTime::currentDateTime();
  const QString xml =
      assinar(QStringLiteral("<CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\" versao=\"0.07\">"
                             "<ide><cUF>35</cUF><cNF>%5</cNF><mod>59</mod><nserieSAT>%6</nserieSAT><nCFe>%7</nCFe>"
                             "<dEmi>%3</dEmi><hEmi>%4</hEmi><cDV>%8</cDV>%9</ide>")
                  .arg(chaveCanc, g.ultimaChave, agora.toString(u"yyyyMMdd"_qs), agora.toString(u"HHmmss"_qs),
                       chaveCanc.mid(37, 6))
                  .arg(kSerieEmulador)
                  .arg(g.nCFe, 6, 10, QChar(u'0'))
                  .arg(chaveCanc.right(1), ide.match(pedido).captured(1)) +
              QStringLiteral("<emit><CNPJ>%1</CNPJ><xNome>EMITENTE DO EMULADOR</xNome><IE>111111111111</IE></emit>"
                             "<dest>%2</dest><total><vCFe>%3</vCFe></total></infCFe></CFeCanc>")
                  .arg(g.cnpj, dest.match(pedido).captured(1), g.ultimoTotal));
  // Cleared after the document has quoted it; a second cancellation then gets 07007. The total and
  // the buyer stay, as the reply below still needs them.
  g.ultimaChave.clear();
  return responder(
      QStringLiteral("%1|07000|0000|Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.|||%2|%3|CFe%4|%5|%6|")
          .arg(sessao)
          .arg(QString::fromLatin1(xml.toUtf8().toBase64()), carimbo(), chaveCanc, g.ultimoTotal, g.ultimoCPF));
}

namespace {
// The activation test matters by itself: before activation the stored code is empty, and an empty
// or null argument would match it.
bool codigoValido(const char* codigo) {
  return g.ativado && texto(codigo) == g.codigo;
}
// Adds "001" to the two-digit prefix of the operation, so "13" answers 13001; a device not yet
// activated gives the same reply.
const char* invalido(int sessao, const char* base) {
  return responder(
      QStringLiteral("%1|%2|Código de ativação inválido|||").arg(sessao).arg(QString::fromLatin1(base) + u"001"_qs));
}
}  // namespace

SAT_EXPORT const char* AssociarAssinatura(int sessao, const char* codigo, const char* cnpjValor,
                                          const char* assinatura) {
  if (!codigoValido(codigo)) return invalido(sessao, "13");
  // The software house's CNPJ followed by the taxpayer's, the latter the activated one.
  const QString valor = texto(cnpjValor);
  // 28 is two CNPJs of 14 digits; the activated one is padded with zeros just as in the key.
  if (valor.size() != 28 || valor.right(14) != g.cnpj.rightJustified(14, u'0'))
    return responder(QStringLiteral("%1|13002|Erro de comunicação com a SEFAZ - CNPJ não confere|||").arg(sessao));
  g.cnpjValor = valor;
  g.assinaturaAC = texto(assinatura);
  return responder(QStringLiteral("%1|13000|Assinatura do AC Registrada|||").arg(sessao));
}

SAT_EXPORT const char* AtualizarSoftwareSAT(int sessao, const char* codigo) {
  if (!codigoValido(codigo)) return invalido(sessao, "14");
  const QStringList v = g.versaoSB.split(u'.');
  // Each call raises the middle part and resets the last: "01.00.00" becomes "01.01.00".
  g.versaoSB = QStringLiteral("%1.%2.00").arg(v.value(0)).arg(v.value(1).toInt() + 1, 2, 10, QChar(u'0'));
  return responder(QStringLiteral("%1|14000|Software Atualizado com Sucesso|||").arg(sessao));
}

SAT_EXPORT const char* BloquearSAT(int sessao, const char* codigo) {
  if (!codigoValido(codigo)) return invalido(sessao, "16");
  if (g.bloqueado) return responder(QStringLiteral("%1|16003|SAT já bloqueado|||").arg(sessao));
  // From here venda refuses sales and tests with code 003, and the status reply ends in "2", until
  // DesbloquearSAT.
  g.bloqueado = true;
  return responder(QStringLiteral("%1|16000|Equipamento SAT bloqueado com sucesso.|||").arg(sessao));
}

SAT_EXPORT const char* DesbloquearSAT(int sessao, const char* codigo) {
  if (!codigoValido(codigo)) return invalido(sessao, "17");
  if (!g.bloqueado) return responder(QStringLiteral("%1|17003|SAT não está bloqueado|||").arg(sessao));
  g.bloqueado = false;
  return responder(QStringLiteral("%1|17000|Equipamento SAT desbloqueado com sucesso.|||").arg(sessao));
}

SAT_EXPORT const char* ComunicarCertificadoICPBRASIL(int sessao, const char* codigo, const char* certificado) {
  if (!codigoValido(codigo)) return invalido(sessao, "05");
  // Only blank text is refused; the content is not parsed as a certificate.
  if (texto(certificado).trimmed().isEmpty())
    return responder(QStringLiteral("%1|05002|Certificado inválido|||").arg(sessao));
  g.certificado = texto(certificado);
  return responder(QStringLiteral("%1|05000|Certificado transmitido com sucesso|||").arg(sessao));
}

SAT_EXPORT const char* ConfigurarInterfaceDeRede(int sessao, const char* codigo, const char* dados) {
  if (!codigoValido(codigo)) return invalido(sessao, "12");
  const QString cfg = texto(dados);
  if (!cfg.contains(u"<config>"_qs) || !cfg.contains(u"<tipoLan>"_qs))
    return responder(QStringLiteral("%1|12003|Erro na interpretação do arquivo de comando|||").arg(sessao));
  // Replaces the whole configuration rather than merging: an element left out, such as lanDNS2,
  // then reads as empty.
  g.rede = cfg;
  return responder(QStringLiteral("%1|12000|Rede Configurada com Sucesso|||").arg(sessao));
}

SAT_EXPORT const char* ConsultarNumeroSessao(int sessao, const char* codigo, int procurada) {
  if (!codigoValido(codigo)) return invalido(sessao, "11");
  // The reply of that call as it was given; this query's own reply is not kept over it.
  if (!g.respostas.contains(procurada)) return responder(QStringLiteral("%1|11003|Sessão não existe|||").arg(sessao));
  // The answer begins with the number of the call looked for, not this one's: call 200 asking for
  // 150 gets "150|...". It bypasses responder, so it leaves no log line either, while the refusals
  // above do.
  const QString anterior = g.respostas.value(procurada);
  g.resposta = anterior.toUtf8();
  return g.resposta.constData();
}

SAT_EXPORT const char* ExtrairLogs(int sessao, const char* codigo) {
  if (!codigoValido(codigo)) return invalido(sessao, "15");
  // Joined before this call is logged, so its own line first appears in the next extraction.
  const QString log = g.log.join(u"\r\n"_qs);
  return responder(QStringLiteral("%1|15000|Transferência completa|||%2")
                       .arg(sessao)
                       .arg(QString::fromLatin1(log.toUtf8().toBase64())));
}

#ifndef SAT_SEM_TESTE_FIM_A_FIM  // a library without it, for the binding's fault
SAT_EXPORT const char* TesteFimAFim(int sessao, const char* codigo, const char* dados) {
  return venda(sessao, codigo, dados, true);
}
#endif

SAT_EXPORT const char* TrocarCodigoDeAtivacao(int sessao, const char* codigo, int opcao, const char* novo,
                                              const char* confirmacao) {
  // Option 1: the current activation code; option 2 (the emergency code) this device does not have.
  if (opcao != 1 || !codigoValido(codigo)) return invalido(sessao, "18");
  if (texto(novo) != texto(confirmacao))
    return responder(QStringLiteral("%1|18003|Código de ativação novo e confirmação não conferem|||").arg(sessao));
  // Both limits are accepted: 8 and 32 characters pass, 7 and 33 do not.
  if (texto(novo).size() < 8 || texto(novo).size() > 32)
    return responder(QStringLiteral("%1|18002|Código de ativação fora do tamanho (8 a 32)|||").arg(sessao));
  // The old code stops working with the next call; activation, sales and the other state are
  // untouched.
  g.codigo = texto(novo);
  return responder(QStringLiteral("%1|18000|Código de ativação alterado com sucesso.|||").arg(sessao));
}
