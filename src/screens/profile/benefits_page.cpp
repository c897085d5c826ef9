/*
 * Fills a scrolling column from top to bottom with an introduction, one tile for each entry of a
 * fixed table, and a button that opens the subscription page in the browser. The constructor does
 * all the building; afterwards only the button's visibility changes, through
 * setPurchasesEnabled().
 */
#include "benefits_page.h"

#include "benefit_tile.h"
#include "screens/common/open_external.h"
#include "screens/common/page_introduction.h"
#include "service/settings.h"
#include "ui/buttons.h"

#include <QVBoxLayout>

namespace velira {

BenefitsPage::BenefitsPage(bool purchasesEnabled, QWidget *parent)
    : ScrollingColumn(parent)
{
    setObjectName(QStringLiteral("benefitsPage"));
    column()->addWidget(new PageIntroduction(QStringLiteral("Clube VELIRA Premium"),
                                             QStringLiteral("Mais valor para sua jornada de leitura"),
                                             QStringLiteral("workspace_premium_outline")));

    struct Benefit
    {
        const char16_t *icon;
        const char16_t *title;
        const char16_t *text;
    };
    static constexpr Benefit benefits[] = {
        {u"auto_stories_outline", u"Biblioteca pessoal",
         u"Leia suas obras digitais no leitor protegido do app."},
        {u"bookmark_added_outline", u"Sua estante",
         u"Reúna acessos, favoritos e futuras trilhas de leitura."},
        {u"sell_outline", u"Vitrine completa", u"Compre obras VELIRA ou consulte ofertas na Amazon."},
        {u"devices", u"Leitura onde estiver", u"Projeto preparado para Android, iOS e Windows."},
    };
    // The tiles appear in table order, and m_tiles keeps that same order for tiles(). The column
    // takes over each tile.
    for (const Benefit &benefit : benefits) {
        auto *tile = new BenefitTile(QString::fromUtf16(benefit.icon), QString::fromUtf16(benefit.title),
                                     QString::fromUtf16(benefit.text));
        column()->addWidget(tile);
        m_tiles.append(tile);
    }

    m_plans = makeButton(ButtonVariant::Filled, QStringLiteral("Conhecer planos VELIRA"),
                         u"workspace_premium");
    m_plans->setObjectName(QStringLiteral("plansButton"));
    // The address is put together at the click, so it uses what serviceSite() returns then.
    connect(m_plans, &QPushButton::clicked, this,
            [this] { openExternal(this, serviceSite() + QStringLiteral("/assinatura.html")); });
    column()->addSpacing(4);
    column()->addWidget(m_plans);
    // Comes after the button has joined the column: showing a widget that has no parent would open
    // it as a window of its own.
    setPurchasesEnabled(purchasesEnabled);
}

void BenefitsPage::setPurchasesEnabled(bool enabled)
{
    m_plans->setVisible(enabled);
}

} // namespace velira
