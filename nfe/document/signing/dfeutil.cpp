#include "signing/dfeutil.h"

#include "platform/core/clock.h"

namespace vd::nfe::OrbeDFeUtil {

QString SoNumeros(const QString& s) {
  QString r;
  for (QChar c : s)
    if (c >= u'0' && c <= u'9') r += c;
  return r;
}

int AnoCorrente2() { return vd::clock().now().date().year() % 100; }

int DigitoModulo11(const QString& digitos, int pesoIni, int pesoFim) {
  int soma = 0, peso = pesoIni;
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    soma += digitos[i].digitValue() * peso;
    peso = peso >= pesoFim ? pesoIni : peso + 1;
  }
  const int r = soma % 11;
  return r <= 1 ? 0 : 11 - r;
}

namespace {
bool anoValido(const QString& dois) {
  bool ok = false;
  const int a = dois.toInt(&ok);
  const int y = AnoCorrente2();
  return ok && a >= y - 1 && a <= y + 1;
}
}  // namespace

QString FormatarNumeroDocumentoFiscal(const QString& numero) {
  QString t = numero.trimmed();
  t = t.size() < 9 ? t.rightJustified(9, u'0') : t.left(9);
  return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3);
}

QString FormatarChaveAcesso(const QString& chave) {
  const QString d = SoNumeros(chave);
  QString r;
  for (qsizetype i = 0; i < d.size(); i += 4) r += d.mid(i, 4) + u' ';
  return r.trimmed();
}

bool ValidaNumeroDI(const QString& numero) {
  const QString d = SoNumeros(numero);
  if (d.size() != 11 && d.size() != 12) return false;
  if (d[0] != u'2' && d[0] != u'4') return false;
  if (!anoValido(d.mid(1, 2))) return false;
  return d.back().digitValue() == DigitoModulo11(d.left(d.size() - 1), 2, 9);
}

bool ValidaNumeroRE(const QString& numero) {
  const QString d = SoNumeros(numero);
  if (d.size() != 12 || !anoValido(d.left(2))) return false;
  const int n = d.mid(9, 3).toInt();
  return n >= 1 && n <= 999;
}

bool ValidaNumeroDrawback(const QString& numero) {
  QString d = SoNumeros(numero);
  if (d.size() == 11) d = d.mid(2);
  if (d.size() != 9 || !anoValido(d.left(2))) return false;
  return d[8].digitValue() == DigitoModulo11(d.left(8), 2, 9);
}

bool ValidaRECOPI(const QString& numero) {
  const QString d = SoNumeros(numero);
  if (d.size() != 20) return false;
  return d[18].digitValue() == DigitoModulo11(d.left(18), 1, 18) &&
         d[19].digitValue() == DigitoModulo11(d.left(19), 1, 18);
}

bool ValidaNVE(const QString&) { return true; }

QString ExtraiURI(const QString& xml) {
  const qsizetype p = xml.indexOf(QLatin1String("Id="), 5);
  if (p < 0) return {};
  const qsizetype a = xml.indexOf(u'"', p + 2);
  if (a < 0) throw EOrbeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
  const qsizetype b = xml.indexOf(u'"', a + 1);
  if (b < 0) throw EOrbeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
  return xml.mid(a + 1, b - a - 1);
}

bool XmlEstaAssinado(const QString& xml) {
  return xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

}  // namespace vd::nfe::OrbeDFeUtil
