#include "nfe/document/sat/tests/satemulador.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QString>

#define SAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Estado {
  bool ativado = false;
  QString codigo;
  QString cnpj;
  int nCFe = 0;
  QString ultimaChave;  // 44 digits of the last sale, empty once cancelled
  QString ultimoTotal;
  QString ultimoCPF;
  QByteArray resposta;  // kept alive until the next call, as the device's library does
} g;

const char* responder(const QString& r) {
  g.resposta = r.toUtf8();
  return g.resposta.constData();
}

QString carimbo() {
  return QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_qs);
}

QString chaveNova() {
  const QDate d = QDate::currentDate();
  ++g.nCFe;
  QString k = u"35"_qs + d.toString(u"yyMM"_qs) + g.cnpj.rightJustified(14, u'0') + u"59"_qs +
              QString::number(kSerieEmulador) + QStringLiteral("%1").arg(g.nCFe, 6, 10, QChar(u'0')) +
              QStringLiteral("%1").arg(g.nCFe * 7 % 1000000, 6, 10, QChar(u'0'));
  int soma = 0, peso = 2;
  for (qsizetype i = k.size() - 1; i >= 0; --i) {
    soma += k[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int dv = 11 - soma % 11;
  return k + QString::number(dv >= 10 ? 0 : dv);
}

// The infCFe group signed: its digest and the HMAC of the digest with the test key.
QString assinar(const QString& xml) {
  const qsizetype a = xml.indexOf(u"<infCFe"_qs), b = xml.indexOf(u"</infCFe>"_qs) + 9;
  const QByteArray digest = QCryptographicHash::hash(xml.mid(a, b - a).toUtf8(), QCryptographicHash::Sha256).toBase64();
  const QByteArray assinatura =
      QMessageAuthenticationCode::hash(digest, kChaveTesteSAT, QCryptographicHash::Sha256).toBase64();
  return xml.left(b) + u"<Signature><SignedInfo><DigestValue>"_qs + QString::fromLatin1(digest) +
         u"</DigestValue></SignedInfo><SignatureValue>"_qs + QString::fromLatin1(assinatura) +
         u"</SignatureValue></Signature>"_qs + xml.mid(b);
}

QString texto(const char* s) {
  return QString::fromUtf8(s ? s : "");
}

}  // namespace

SAT_EXPORT const char* AtivarSAT(int sessao, int, const char* codigo, const char* cnpj, int) {
  if (g.ativado) return responder(QStringLiteral("%1|04003|SAT já ativado|||").arg(sessao));
  g.ativado = true;
  g.codigo = texto(codigo);
  g.cnpj = texto(cnpj);
  return responder(QStringLiteral("%1|04000|Ativado corretamente|||").arg(sessao));
}

SAT_EXPORT const char* ConsultarSAT(int sessao) {
  return responder(QStringLiteral("%1|08000|SAT em operação|||").arg(sessao));
}

SAT_EXPORT const char* ConsultarStatusOperacional(int sessao, const char* codigo) {
  if (!g.ativado || texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|10001|Código de ativação inválido|||").arg(sessao));
  return responder(
      QStringLiteral("%1|10000|Resposta com Sucesso.|||%2|DHCP|%3").arg(sessao).arg(kSerieEmulador).arg(carimbo()));
}

SAT_EXPORT const char* EnviarDadosVenda(int sessao, const char* codigo, const char* dados) {
  if (!g.ativado) return responder(QStringLiteral("%1|06002|0000|SAT ainda não ativado|||").arg(sessao));
  if (texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|06001|0000|Código de ativação inválido|||").arg(sessao));
  QString xml = texto(dados);
  if (!xml.contains(u"<infCFe"_qs) || !xml.contains(u"<det "_qs))
    return responder(QStringLiteral("%1|06010|1999|Erro de validação do conteúdo.|||").arg(sessao));
  // Each item's quantity times its unit price makes the total.
  double total = 0;
  static const QRegularExpression prod(u"<qCom>([^<]*)</qCom>.*?<vUnCom>([^<]*)</vUnCom>"_qs,
                                       QRegularExpression::DotMatchesEverythingOption);
  for (auto m = prod.globalMatch(xml); m.hasNext();) {
    const auto x = m.next();
    total += x.captured(1).toDouble() * x.captured(2).toDouble();
  }
  const QString vCFe = QString::number(total, 'f', 2);
  const QString chave = chaveNova();
  const QDateTime agora = QDateTime::currentDateTime();
  static const QRegularExpression abre(u"<infCFe[^>]*>"_qs);
  xml.replace(abre,
              u"<infCFe Id=\"CFe"_qs + chave + u"\" versao=\"0.07\" versaoDadosEnt=\"0.07\" versaoSB=\"010000\">"_qs);
  xml.replace(u"<ide>"_qs, QStringLiteral("<ide><cUF>35</cUF><cNF>%1</cNF><mod>59</mod><nserieSAT>%2</nserieSAT>"
                                          "<nCFe>%3</nCFe><dEmi>%4</dEmi><hEmi>%5</hEmi><cDV>%6</cDV><tpAmb>2</tpAmb>")
                               .arg(chave.mid(37, 6))
                               .arg(kSerieEmulador)
                               .arg(g.nCFe, 6, 10, QChar(u'0'))
                               .arg(agora.toString(u"yyyyMMdd"_qs), agora.toString(u"HHmmss"_qs), chave.right(1)));
  const QByteArray qr =
      QMessageAuthenticationCode::hash((chave + u'|' + vCFe).toUtf8(), kChaveTesteSAT, QCryptographicHash::Sha256)
          .toBase64();
  xml.replace(u"</numeroCaixa>"_qs,
              u"</numeroCaixa><assinaturaQRCODE>"_qs + QString::fromLatin1(qr) + u"</assinaturaQRCODE>"_qs);
  static const QRegularExpression totalVazio(u"<total\\s*/>|<total>\\s*</total>"_qs);
  xml.replace(totalVazio, u"<total><vCFe>"_qs + vCFe + u"</vCFe></total>"_qs);
  xml = assinar(xml);
  static const QRegularExpression doc(u"<dest>\\s*<(?:CPF|CNPJ)>([0-9]*)<"_qs);
  g.ultimoCPF = doc.match(xml).captured(1);
  g.ultimaChave = chave;
  g.ultimoTotal = vCFe;
  return responder(QStringLiteral("%1|06000|0000|Emitido com sucesso + conteúdo notas.|||%2|%3|CFe%4|%5|%6|%7")
                       .arg(sessao)
                       .arg(QString::fromLatin1(xml.toUtf8().toBase64()), carimbo(), chave, vCFe, g.ultimoCPF,
                            QString::fromLatin1(qr)));
}

SAT_EXPORT const char* CancelarUltimaVenda(int sessao, const char* codigo, const char* chave, const char* dados) {
  if (!g.ativado || texto(codigo) != g.codigo)
    return responder(QStringLiteral("%1|07001|1999|Código de ativação inválido|||").arg(sessao));
  if (g.ultimaChave.isEmpty() || texto(chave) != u"CFe"_qs + g.ultimaChave)
    return responder(QStringLiteral("%1|07007|1999|Chave de acesso não é a da última venda|||").arg(sessao));
  Q_UNUSED(dados);
  const QString chaveCanc = chaveNova();
  const QString xml =
      assinar(QStringLiteral("<CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\" versao=\"0.07\"><ide><cUF>35</cUF>"
                             "<mod>59</mod><nserieSAT>%3</nserieSAT></ide><total><vCFe>%4</vCFe></total>"
                             "</infCFe></CFeCanc>")
                  .arg(chaveCanc, g.ultimaChave)
                  .arg(kSerieEmulador)
                  .arg(g.ultimoTotal));
  g.ultimaChave.clear();
  return responder(
      QStringLiteral("%1|07000|0000|Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.|||%2|%3|CFe%4|%5|%6|")
          .arg(sessao)
          .arg(QString::fromLatin1(xml.toUtf8().toBase64()), carimbo(), chaveCanc, g.ultimoTotal, g.ultimoCPF));
}

// The operations the tests do not drive answer that the emulator does not offer them.
#define SAT_NAO_OFERECIDA(nome, ...)                                                         \
  SAT_EXPORT const char* nome(__VA_ARGS__) {                                                 \
    return responder(QStringLiteral("%1|99999|Não oferecida pelo emulador|||").arg(sessao)); \
  }
SAT_NAO_OFERECIDA(AssociarAssinatura, int sessao, const char*, const char*, const char*)
SAT_NAO_OFERECIDA(AtualizarSoftwareSAT, int sessao, const char*)
SAT_NAO_OFERECIDA(BloquearSAT, int sessao, const char*)
SAT_NAO_OFERECIDA(ComunicarCertificadoICPBRASIL, int sessao, const char*, const char*)
SAT_NAO_OFERECIDA(ConfigurarInterfaceDeRede, int sessao, const char*, const char*)
SAT_NAO_OFERECIDA(ConsultarNumeroSessao, int sessao, const char*, int)
SAT_NAO_OFERECIDA(DesbloquearSAT, int sessao, const char*)
SAT_NAO_OFERECIDA(ExtrairLogs, int sessao, const char*)
#ifndef SAT_SEM_TESTE_FIM_A_FIM  // a library without it, for the binding's fault
SAT_NAO_OFERECIDA(TesteFimAFim, int sessao, const char*, const char*)
#endif
SAT_NAO_OFERECIDA(TrocarCodigoDeAtivacao, int sessao, const char*, int, const char*, const char*)
