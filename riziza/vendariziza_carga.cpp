// Load files of the off-line point of sale, waiting in the load folder when a new sale starts.
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// A load file can be imported (and then removed) when it is a plain, visible file the program may
// read and write; the others are left where they are.
bool importavel(const QFileInfo& f) {
  if (!f.isFile() || f.isSymLink() || f.isHidden()) return false;
  const auto p = f.permissions();
  return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
}

}  // namespace

void TFVendaRiziza::GeraCargaPDV(const QStringList& arquivos) {
  ArquivosCargaPDV = arquivos;
  if (importaCargaPDV) importaCargaPDV(arquivos);
}

void TFVendaRiziza::ImportaArquivosCarga() {
  bool ok = false;
  const int pdv = estacao().IdentificacaoPDV.trimmed().toInt(&ok);
  if (!ok || pdv < 0 || pdv > 999) {
    ::funcoes::MensagemSistema(QStringLiteral("Identificação do PDV inválida no arquivo IMPFIS.TXT: \"") +
                               estacao().IdentificacaoPDV +
                               QStringLiteral("\".\rOs arquivos de carga não foram procurados."));
    return;
  }
  const QString extensao = QStringLiteral("%1").arg(pdv, 3, 10, QLatin1Char('0'));
  QDir pasta(vd::mapWindowsPath(estacao().CaminhoCarga.trimmed()) + QStringLiteral("/CargaPDV"));
  // Whatever bears the extension counts as waiting, even what cannot be imported.
  const QFileInfoList encontrados =
      pasta.entryInfoList({QStringLiteral("*.") + extensao},
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  if (encontrados.isEmpty()) return;

  bool importa = ::funcoes::LeParametroG(QStringLiteral("4.18.405")) == u"Sim";
  if (!importa) {
    vd::inputGate().unblock();
    importa = !::funcoes::PerguntaSimNao(
        QStringLiteral("VENDRINO - Venda Balcão"),
        QStringLiteral("Há arquivos de Carga para serem importados!\rDeseja adiar a carga ?"));
  }
  if (importa) {
    QStringList arquivos;
    for (const QFileInfo& f : encontrados)
      if (importavel(f)) arquivos << f.absoluteFilePath();
    std::sort(arquivos.begin(), arquivos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    GeraCargaPDV(arquivos);
  }
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
  VPedv_Cliente->selectAll();
}

}  // namespace riziza
