#include "KeywordFilterModel.h"

#include "MinedKeywordModel.h"

namespace queyu {

KeywordFilterModel::KeywordFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(MinedKeywordModel::SortRole);
    setSortLocaleAware(true);
}

void KeywordFilterModel::setFilter(KeywordFilter filter)
{
    m_filter = std::move(filter);
    invalidateRowsFilter();
}

bool KeywordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    const auto *model = static_cast<const MinedKeywordModel *>(sourceModel());
    return sourceParent.isValid() || m_filter.accepts(model->rows().at(sourceRow).keyword);
}

} // namespace queyu
