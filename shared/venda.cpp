/*
 * Holds three actions of the sale screen, which they reach through optional hooks in Contexto, so
 * each hook is tested before its call. The first loads the surcharge and discount settings into
 * Contexto, where the tax estimate reads them later. The second guards the cash-movement screen,
 * and the third reads a data packet in full before it enters the items one at a time.
 */
#include "shared/venda.h"

#include <QFile>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/datapacket.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"

namespace funcoes {

// mostra decides the visibility only when PAR_ACRESDESC is neither "A" nor "D"; with either letter
// the controls stay shown.
void ConfiguraAcrescimoDesconto(bool mostra) {
  Contexto& c = contexto();
  const auto rs = banco().select(QStringLiteral("SELECT PAR_ACRESDESC, PAR_ACRDESVALOR, PAR_USADESCONTO FROM PARAMP"));
  // No row in PARAMP and a NULL field both give an empty text.
  auto campo = [&](int i) {
    return rs.rows.isEmpty() || rs.rows.first().value(i).isNull() ? QString() : rs.rows.first().value(i).toString();
  };
  const QString acresDesc = campo(0), acrDesValor = campo(1), usaDesconto = campo(2);
  auto mostraControles = [&](bool sim) {
    if (c.mostraAcrescimoDesconto) c.mostraAcrescimoDesconto(sim);
  };
  mostraControles(true);
  QString palavra;
  if (acresDesc == u"A")
    palavra = QStringLiteral("Acréscimo");
  else if (acresDesc == u"D")
    palavra = QStringLiteral("Desconto");
  else
    mostraControles(mostra);
  // Anything but "False" means an amount in R$, so an empty setting does too.
  if (acrDesValor != u"False") {
    if (c.legendaAcrescimoDesconto) c.legendaAcrescimoDesconto(palavra + QStringLiteral("(R$)"));
    c.DescontoPercentual = false;
  } else {
    if (c.legendaAcrescimoDesconto) c.legendaAcrescimoDesconto(palavra + QStringLiteral("(%)"));
    c.DescontoPercentual = true;
  }
  c.ParAcresDesc = acresDesc;
  c.ParAcrDesValor = acrDesValor;
  c.ParUsaDesconto = usaDesconto;
}

void AbreMovimentoCaixa() {
  Contexto& c = contexto();
  auto itensVazios = [&] { return !c.itensVendaVazios || c.itensVendaVazios(); };
  auto livre = [&] {
    const bool ok = EstadoECF() == u"Livre";
    AtualizaMensagemECF();
    return ok;
  };
  // Model ORBE is judged by the printer state, other models by the item list. With parameter
  // 4.18.276 at "Sim", ORBE too is judged by the item list unless the printer is connected and
  // statusVermelho answers true.
  const bool orbe = c.dispositivos.ModeloImpressora == u"ORBE";
  bool semVenda;
  if (ParametroIgual(QStringLiteral("4.18.276"), QStringLiteral("Sim")) && c.dispositivos.ImpressoraConectada &&
      c.statusVermelho && c.statusVermelho())
    semVenda = orbe ? livre() : itensVazios();
  else if (ParametroIgual(QStringLiteral("4.18.276"), QStringLiteral("Sim")))
    semVenda = itensVazios();
  else
    semVenda = orbe ? livre() : itensVazios();
  if (!semVenda) return;
  // No result is tested here, so only an exception leaving this call keeps the screen from
  // opening.
  VerificaPermissaoSupervisor(QStringLiteral("4.19.02.013"),
                              QStringLiteral("Usuário sem permissão para Abrir a tela de Movimento de Caixa"));
  vd::inputGate().unblock();
  if (c.abreMovimentoCaixa) c.abreMovimentoCaixa();
}

namespace {

struct ItemImportado {
  QString codigoBarras;
  double quantidade = 0;
  double valorUnitario = 0;
};

// The items of a client-dataset XML data packet.
QList<ItemImportado> leDataPacket(const QString& caminho) {
  QList<ItemImportado> itens;
  for (const RegistroDataPacket& r : LeDataPacket(caminho)) {
    auto numero = [&](const char* nome) {
      const auto v = NumeroDataPacket(r, QString::fromLatin1(nome));
      // A value that isn't a number stops the whole reading; as the list is complete before the
      // first item is entered, such a file adds nothing to the sale.
      if (!v)
        throw std::runtime_error(
            QStringLiteral("Valor inválido no arquivo: %1").arg(r.value(QString::fromLatin1(nome))).toStdString());
      return *v;
    };
    itens.append(ItemImportado{r.value(QStringLiteral("AUX_CodBarras")), numero("AUX_Quantidade"),
                               numero("AUX_VlrUnitario")});
  }
  return itens;
}

}  // namespace

void ImportaVendaFuncionalCard() {
  Contexto& c = contexto();
  // Declared before the first return so that its destructor runs on each way out, exceptions
  // included; otherwise the input gate could stay blocked and the flag set.
  struct Limpeza {
    Contexto& c;
    ~Limpeza() {
      vd::inputGate().unblock();
      c.VendaFuncionalCard = false;
      if (c.focaDesconto) c.focaDesconto();
    }
  } limpeza{c};
  QFile impfis(vd::programFile(QStringLiteral("IMPFIS.TXT")));
  if (!impfis.exists()) {
    MensagemSistema(QStringLiteral("O arquivo IMPFIS não existe, entre em contato com o suporte"));
    return;
  }
  if (!impfis.open(QIODevice::ReadOnly)) throw std::runtime_error("Não foi possível abrir o arquivo IMPFIS.TXT");
  QStringList linhas = vd::cp1252::decode(impfis.readAll()).split(u'\n');
  // A final line break leaves an empty last element, which must not count towards the 54 lines.
  if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  for (QString& l : linhas)
    if (l.endsWith(u'\r')) l.chop(1);
  if (linhas.size() < 54) throw std::runtime_error("O arquivo IMPFIS.TXT não tem a linha do caminho do Funcional Card");
  // The folder stands on the 54th line, from the 18th character on.
  const QString pasta = linhas[53].mid(17, 500);
  const QString arquivo = (pasta + QStringLiteral("\\FUNCIONALCARD.XML")).trimmed();
  const QList<ItemImportado> itens = leDataPacket(vd::mapWindowsPath(arquivo));
  double total = 0;
  for (const ItemImportado& item : itens) {
    vd::dialogHost().processEvents();
    double valorItem = 0;
    // A failed item is reported and counts as 0 in the total, and the loop goes on with the next
    // one.
    try {
      if (c.lancaItemImportado)
        valorItem = c.lancaItemImportado(item.codigoBarras, item.quantidade, item.valorUnitario);
    } catch (const std::exception& e) {
      MensagemSistema(QStringLiteral("Houve um erro: ") + QString::fromUtf8(e.what()));
    }
    total += valorItem;
    if (c.mostraTotal) c.mostraTotal(QStringLiteral("R$ ") + vd::formatFloat(u",0.00", total));
    vd::inputGate().block();
  }
}

}  // namespace funcoes
