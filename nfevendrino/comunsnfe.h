#pragma once
// The issuing program's own common routines: NFC-e wording of a form, DANFE report list and print kind,
// the NFC-e item values from the sale, the country of a foreign city, the per-item NF-e tax data and the
// generic code tables, and small conversions.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "nfe/document/xml/conversao.h"
#include "platform/data/connection.h"

class QWidget;

namespace nfevendrino {

// For any type but "NF": "NFe"/"NF-e" become "NFC-e" (and the kind's further replacements) in the form's
// caption and in its labels, radio buttons, check boxes, group boxes, buttons and tab captions.
void AjustaTextosNFCe(QWidget* form, const QString& tipoNota);
// A control named as the form's code and the tests find it (its object name).
template <typename T>
T* nomeado(T* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// The DANFE templates of the report folder offered for the type ("*.fr3" without the extension): every
// NF-e template but the event and NFC-e ones for "NF", the two NFC-e templates for "NC".
QStringList CarregaRelatoriosDANFE(const QString& tipoNota, const QString& pastaRelatorios);
// The notice when no template was found (the program ends after it).
QString MensagemSemRelatoriosDANFE(const QString& pastaPrograma);
// The default template for an empty choice ("DANFeRetrato" / "DANFeNFCeA4" when listed); else `atual`.
QString SelecionaRelatorioDANFEPadrao(const QString& tipoNota, const QStringList& lista, const QString& atual);
vd::nfe::TdfeTipoImpressao RetornaTipoDANFE(const QString& tipoNota, const QString& relatorio);

// The values of one NFC-e item as the sale recorded them.
struct TItensNFCe {
  double ValorUnitario = 0, ValorUnitarioTrib = 0, Desconto = 0, Acrescimo = 0, ValorTotal = 0;
};
// From the order item behind the invoice (the item row's own values when the invoice has no order). With
// parameter 4.18.238 "Sim" a price other than the table's shows as the table price with a discount or a
// charge per unit.
TItensNFCe RetornaValoresItemNFCe(vd::Connection& c, const QString& empresa, const QString& numero, const QString& tipo,
                                  int sequencia, const QString& produto, double vlrUnitItem, double vlrTotalItem);

// The country's name for a foreign city, "EXTERIOR" when unknown.
QString RetornaPaisCidade(vd::Connection& c, const QString& codigoPais, const QString& cidade);

// The technical note's rule in force: code 2015003 from 01/01/2016 in production, always in homologation.
bool VigenciaNT2015003(bool producao, int regra, const QDate& hoje);
// "1", "2", "3" (any case) -> 0, 1, 2 with `casou`; anything else 0 without.
int StrToViaEmpresa(bool& casou, const QString& texto);
// The date of an XML text ("yyyy-mm-dd...") at the time of day of `agora`.
QDateTime DataXMLComHoraAtual(const QString& texto, const QDateTime& agora);

// The key of one item's own NF-e tax data (NFITENSDADOSNFE).
struct TNFItensDadosNFe {
  QString Empresa = QStringLiteral("01");
  QString Codigo;
  QString Tipo;
  int Seqi = 1;
  QString Produto;
};
struct DadosNFeItem {
  QVariant modBCICMS, modBCICMSST, cstIPIEntrada, cstIPISaida, cstPISSaida, cstCOFINSSaida;
  double aliqPISSaida = 0, valorPISSaida = 0, aliqCOFINSSaida = 0, valorCOFINSSaida = 0;
};
// The item's row, nullopt when it has none or on Paradox; a read error is shown and reads as no row.
std::optional<DadosNFeItem> retornaNFItensDadosNFe(vd::Connection& c, bool firebird, const TNFItensDadosNFe& chave);
// The status of general parameter `codigo` read through `c`, nullopt without a row. While the common routines
// remember the parameters (a generation turns that on) each is read once.
std::optional<QString> ParametroNFe(vd::Connection& c, const QString& codigo);
// Turns the remembering of the parameters on for its lifetime; the earlier state comes back afterwards. The
// parameters of `codigos` are read together, in one statement, when it starts (one invoice is written without
// them changing, and it asks for them many times); any other is read by itself the first time it is asked.
// Nested ones share the outermost's reading.
class LembraParametros {
 public:
  LembraParametros(vd::Connection& c, const QStringList& codigos);
  ~LembraParametros();
  LembraParametros(const LembraParametros&) = delete;
  LembraParametros& operator=(const LembraParametros&) = delete;

 private:
  bool antes_;
  bool dono_ = false;
};

// "<code> - <description>" of an entry of a generic code table (one digit for tables 1 and 2, two for the
// others), empty when the table has no such entry.
QString RetornaTabGenericaI(vd::Connection& c, int tabela, int entrada);

}  // namespace nfevendrino
