#pragma once
// The list of issued invoices of the management page "&Operações": the search by one criterion (every value
// a bound parameter), the details of the selected invoice, and which operations its status allows.
#include <QString>
#include <optional>

#include "platform/data/connection.h"
#include "platform/data/types.h"

namespace nfevendrino {

enum class OpcaoBusca { DataEmissao, CodigoNFe, Status, ChaveAcesso, Geral, Cnpj, RazaoSocial };

// The search group's inputs as typed.
struct CriterioBusca {
  OpcaoBusca opcao = OpcaoBusca::CodigoNFe;
  QString dataInicial, dataFinal;  // "dd/MM/yyyy"
  QString codigoNFe;
  QString status;  // "ASSINADA", "IMPRESSA", "CANCELADA", "INUTILIZADA" or nothing chosen
  QString chaveAcesso, cnpj, razaoSocial;
};

struct ConsultaNotas {
  QString sql;
  vd::Params parametros;
};

// The statement of the list for the company and the program's invoice type, or the date that does not
// convert (1: the first, 2: the second) in `dataInvalida`.
ConsultaNotas MontaConsultaNotas(const QString& empresa, const QString& tipoNota, const CriterioBusca& criterio,
                                 int* dataInvalida = nullptr);
// The local engine's list: the company's invoices with a status letter, of any type, narrowed as its index by
// the option (exact key values, no pattern) and in that index's order.
ConsultaNotas MontaConsultaNotasLocal(const QString& empresa, const CriterioBusca& criterio, int* dataInvalida = nullptr);
// Runs the search (`local`: on the local engine): a date that does not convert is the notice "Data Inválida,..." and nullopt (nothing
// searched).
std::optional<vd::ResultSet> BuscaNotas(vd::Connection& c, const QString& empresa, const QString& tipoNota,
                                        const CriterioBusca& criterio, bool local = false);

// "%key%" below `largura` - 1 characters, "key%" at `largura` - 1, the key itself at `largura`.
QString PadraoContem(const QString& texto, int largura);
// "A" for "ASSINADA", "I", "C", "Z"; empty for nothing chosen.
QString LetraStatusNFe(const QString& textoStatus);
// "Transmitida", "Assinada", "Cancelada", "Inutilizada", or "Impressa" for "I" and any other letter.
QString TextoStatusNFe(const QString& letra);

// The details panels of one listed invoice.
struct DetalhesNota {
  QString CodigoNFe, ChaveAcesso, DataEmissao, DataAutorizacao, Cliente, RotuloCNPJ, CNPJ, Valor, Status;
};
DetalhesNota DetalhesDaNota(const vd::ResultSet& lista, int linha);
// "99.999.999/9999-99" for 14 characters with label "CNPJ", otherwise "999.999.999-99" with label "CPF".
void FormataCNPJCPF(const QString& documento, QString* rotulo, QString* texto);

// The operations the list's current row allows.
struct EstadoOperacoes {
  bool Cancelar = false, Reimpressao = false, Email = false, ExportarXML = false, Inutilizacao = false,
       Consultar = false, ConsultarPorChave = false, ExportarFilial = false, LinkNFe = false, IniciaEmissor = false;
};
EstadoOperacoes EstadoDasOperacoes(bool listaVazia, const QString& status, const QString& tipoNota);

}  // namespace nfevendrino
