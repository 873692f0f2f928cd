#pragma once
// The prints of the management report: the issued-invoices report ("Relatório de NF-e Emitidas no Período",
// grouped by status with each group's totals) and, on the correction-letter tab, the period's correction
// letters through the installation's template "CartaCorrecaoNoPeriodo.fr3" with the variables it asks for.
#include <QString>
#include <functional>
#include <optional>

#include "nfevendrino/relatoriogerencial.h"
#include "platform/report/prepare.h"

namespace nfevendrino {

// What the prints read of the company and the page.
struct ContextoGerencial {
  QString empresa, tipoNota;
  QString descricaoEmpresa;  // EMP_DESCRICAO
  CriterioGerencial criterio;
  QString hoje;  // "dd/MM/yyyy hh:mm:ss" for the page footer
};

// The issued-invoices report over the rows of the last management report.
vd::report::PreparedReport PreparaNotasEmitidas(const RelatorioGerencial& relatorio, const ContextoGerencial& ctx);

// The variables of the period's correction-letter template; nullopt for a name it does not answer.
std::optional<QVariant> VariavelCartasNoPeriodo(const QString& nome, const ContextoGerencial& ctx);

// "&Imprimir Relatório": outside the correction-letter tab the issued-invoices report is previewed; on it, the
// template of the folder "Relatorios" beside the issuer folder (created when missing) is prepared over the
// report's rows and previewed, with its audit row. A missing template is the information box and false.
// `mostra` shows the prepared report (the preview window by default).
bool ImprimeRelatorioGerencial(const RelatorioGerencial& relatorio, const ContextoGerencial& ctx, AbaGerencial aba,
                               const QString& pastaArquivos, const Auditoria& auditoria,
                               const std::function<void(const vd::report::PreparedReport&)>& mostra = {});

}  // namespace nfevendrino
