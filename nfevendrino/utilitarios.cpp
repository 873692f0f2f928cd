/*
 * Tests an item barcode by its check digit and launches the configured issuer program. The two
 * routines are independent and keep no state between calls. The barcode test returns its answer
 * silently, while the launcher shows a message for a blank setting or a failed start and also
 * returns the outcome as an enum value.
 */
#include "nfevendrino/utilitarios.h"

#include <QDir>
#include <QProcess>

#include "platform/core/paths.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"

namespace nfevendrino {

bool CodigoBarrasValido(const QString& codigo, const QString& codigoBarraItem) {
  if (codigo.size() < 2) return false;
  for (QChar c : codigo)
    if (c < u'0' || c > u'9') return false;
  QString dados = codigo.left(codigo.size() - 1);
  // The padding keeps the weights aligned for short codes. "78912342" gives the data 000007891234,
  // whose digits weighted 1, 3, 1, 3 sum to 78, so the check digit is 2 and the code passes.
  if (codigo.size() < 13) dados = dados.rightJustified(12, u'0');
  int soma = 0;
  for (int i = 0; i < dados.size(); ++i) soma += dados[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  const int digito = (10 - soma % 10) % 10;
  if (codigo.back().digitValue() != digito) return false;
  bool ok1 = false, ok2 = false;
  // Comparing numbers instead of text lets leading zeros differ between the two codes. A
  // conversion that fails or overflows makes the result false.
  const qulonglong a = (dados + QString::number(digito)).toULongLong(&ok1);
  const qulonglong b = codigoBarraItem.trimmed().toULongLong(&ok2);
  return ok1 && ok2 && a == b;
}

InicioEmissor IniciaEmissorExterno(const QString& linhaComando, const QString& tipoNota) {
  const QString texto = linhaComando.trimmed();
  if (texto.isEmpty()) {
    funcoes::MensagemSistema(tipoNota == u"NC"
                                 ? QStringLiteral("Caminho do aplicativo de Emissor Nota Fiscal do Consumidor "
                                                  "Eletrônica não está configurado.\rPor favor verifique!")
                                 : QStringLiteral("Caminho do aplicativo de Emissor Nota Fiscal Eletrônica não está "
                                                  "configurado.\rPor favor verifique!"));
    return InicioEmissor::NaoConfigurado;
  }
  // Backslashes of a Windows path are no escapes here: split on blanks and quotes only.
  QString semEscapes = texto;
  semEscapes.replace(u'\\', u'/');
  const QStringList partes = QProcess::splitCommand(semEscapes);
  const QString programa = partes.isEmpty() ? QString() : vd::mapWindowsPath(partes.first());
  // A path such as C:/x is not absolute to Qt outside Windows, so a colon in the configured text
  // counts too. A bare program name is refused and ends in the failure message.
  const bool absoluto = !programa.isEmpty() && QDir::isAbsolutePath(programa) &&
                        (QDir::isAbsolutePath(partes.first()) || partes.first().contains(u':'));
  if (absoluto && funcoes::ExecutaShell(programa, partes.mid(1), {}, false) == 0) return InicioEmissor::Iniciado;
  funcoes::MensagemSistema(
      QStringLiteral("Houve um erro na tentativa de iniciar o aplicativo\rPor favor verifique o "
                     "caminho cadastrado,tente reiniciar a máquina ou reinstale o aplicativo!"));
  return InicioEmissor::Falhou;
}

}  // namespace nfevendrino
